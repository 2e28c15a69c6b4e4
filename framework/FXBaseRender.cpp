// FXBase::Render: one host frame. The frame is described (parameters, clock,
// sizes), its targets and programs made ready, planned in full, and then carried
// out pass by pass from the frame's pass table (FramePasses): the analysis at the
// field size and the optional stabilisation at the input's size, the effect's main
// program (straight to the host, through a smaller offscreen target that is scaled
// up, or into the effect target the debris step composites), and the route to the
// host. Every GL binding the frame makes is undone before it returns.
#include <algorithm>

#include "framework/FXBase.h"
#include "framework/FramePasses.h"
#include "gl/StateCache.h"
#include "instruments/PassTimer.h"

namespace vex {

namespace {

const ffgl::FFGLTextureStruct* FirstInput(const ffgl::ProcessOpenGLStruct* gl) {
  if (gl == nullptr || gl->numInputTextures == 0 || gl->inputTextures == nullptr) return nullptr;
  return gl->inputTextures[0];
}

}  // namespace

ffgl::FFResult FXBase::Render(ffgl::ProcessOpenGLStruct* gl) {
  state_.last = FramePlan();
  const ffgl::FFGLTextureStruct* input = FirstInput(gl);
  if (input == nullptr) return ffgl::FF_FAIL;
  const InputRecord record = TrustedInputRecord(*input, InputTextureSize(0));
  // A picture of no pixels has nothing to draw from: the host hears so.
  if (record.width == 0 || record.height == 0) return ffgl::FF_FAIL;

  const FrameRequest request = DescribeFrame(record);
  const FrameShape shape = ShapeFrame(request);
  FrameResources resources;
  if (!PrepareFieldSet(shape, resources)) return ffgl::FF_FAIL;
  frameTimer_.FrameStart();
  state_.PrepareStabilisation(shape, resources);
  PrepareRoute(shape, resources);
  resources.inertiaDisc = state_.PrepareInertiaDisc(shape, MainTargetSize(request, shape, resources));
  // The pass timer's frame is its passes: targets made just now (a first frame, a
  // new size) clear and allocate outside every span, and counted in the frame they
  // would make a small frame's spans fall short of it.
  passTimer_.BeginFrame();

  const FramePlan& plan = state_.last = PlanFrame(request, resources);
  clock_ = plan.clock;
  state_.memory = plan.memory;
  SelectMainProgram(plan.main.bare ? 2 : plan.main.lean ? 1 : 0);
  PassFrame frame{plan, state_, debris_, shader, quad, input->Handle, *this};
  RunFramePasses(frame, passTimer_);

  passTimer_.EndFrame();
  frameTimer_.FrameEnd(plan.frameViewport[2], plan.frameViewport[3], plan.shape.renderScale);
  return ffgl::FF_SUCCESS;
}

InputRecord TrustedInputRecord(const ffgl::FFGLTextureStruct& input, ffglkit::TextureSize real) {
  // The texture's own size wins over what the record claims for it; the picture is
  // at most that big.
  InputRecord r;
  r.hardwareWidth = static_cast<uint32_t>(std::max(0, real.width));
  r.hardwareHeight = static_cast<uint32_t>(std::max(0, real.height));
  r.width = std::min(input.Width, r.hardwareWidth);
  r.height = std::min(input.Height, r.hardwareHeight);
  return r;
}

FrameRequest FXBase::DescribeFrame(const InputRecord& input) const {
  FrameRequest request;
  request.values = params_.Read();
  request.traits = traits_;
  request.hostSize = HostSize(GetViewport().width, GetViewport().height);
  // Where the host wants the picture, as its call found it.
  if (!ffglkit::StateCache::Current().HostViewport(request.frameViewport))
    glGetIntegerv(GL_VIEWPORT, request.frameViewport);
  request.input = input;
  request.clock = clock_;
  request.memory = state_.memory;
  request.leanProgramReady = HasLeanProgram(1);
  request.bareProgramReady = HasLeanProgram(2);
  return request;
}

bool FXBase::PrepareFieldSet(const FrameShape& shape, FrameResources& resources) {
  bool created = false;
  if (!state_.EnsureFieldSet(shape.field, traits_.motionPass, traits_.genericInertia, &created)) {
    resources.fieldSet = ResourceState::kFailed;
    return false;
  }
  resources.fieldSet = created ? ResourceState::kMade : ResourceState::kKept;
  if (state_.inertia.Exists()) resources.inertia = resources.fieldSet;
  resources.inertiaReach = state_.PrepareInertiaReach(shape);
  resources.flowReach = state_.PrepareFlowReach(shape);
  return true;
}

// Debris when it is wanted and can run, else the scaled route when the frame is
// rendered below full scale and its target can be had; the plan falls back to the
// direct route otherwise.
void FXBase::PrepareRoute(const FrameShape& shape, FrameResources& resources) {
  resources.debris = PrepareDebris(shape);
  if (Usable(resources.debris) || !shape.scaledWanted) return;
  resources.scaled = state_.PrepareScaled(shape.render);
}

ResourceState FXBase::PrepareDebris(const FrameShape& shape) {
  if (!shape.debrisWanted) return ResourceState::kAbsent;
  const RenderTarget* before = debris_.EffectTarget();
  const GLuint texture = before != nullptr ? before->Texture() : 0;
  if (!debris_.Prepare(shape.render.width, shape.render.height) || debris_.EffectTarget() == nullptr ||
      !debris_.EffectTarget()->Exists()) {
    return ResourceState::kFailed;
  }
  return debris_.EffectTarget() == before && debris_.EffectTarget()->Texture() == texture ? ResourceState::kKept
                                                                                          : ResourceState::kMade;
}

}  // namespace vex
