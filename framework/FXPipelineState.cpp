/*
 * Owns the framework's analysis programs and GL targets and makes them ready for each frame.
 * CreatePrograms compiles the fixed programs once at Init. Render then calls the Prepare and
 * Ensure methods, through FXBase's helpers, before planning. Each of these compares the wanted
 * size with a stored size and reports a ResourceState: absent, kept, made or failed. Program
 * variants are built lazily from the base text with a #define inserted after its first line.
 * Release frees every program, then every target, and resets the stored sizes so the next frame
 * rebuilds from nothing.
 */
#include "framework/FXPipelineState.h"

#include "framework/Composition.h"
#include "framework/PassInterfaces.h"
#include "framework/shaders/blur.glsl.h"
#include "framework/shaders/copy.glsl.h"
#include "framework/shaders/fieldStabilize.glsl.h"
#include "framework/shaders/flowInputs.glsl.h"
#include "framework/shaders/flowReach.glsl.h"
#include "framework/shaders/inertiaLowPass.glsl.h"
#include "framework/shaders/inertiaReach.glsl.h"
#include "framework/shaders/inputStabilize.glsl.h"
#include "framework/shaders/maskField.glsl.h"
#include "framework/shaders/motion.glsl.h"
#include "framework/shaders/motionHistory.glsl.h"
#include "framework/shaders/physics.glsl.h"
#include "framework/shaders/spreadSource.glsl.h"
#include "gl/fullscreen.glsl.h"

namespace vex {

namespace {

// Creates both copies of a pair; all or nothing.
bool CreatePair(TargetPair& pair, FrameSize size, GLenum format) {
  // Releasing first means a pair never mixes a new copy with an old copy of another size.
  pair.Release();
  // The && short-circuits, so copy[1] is not attempted when copy[0] fails; the Release below then
  // leaves neither copy.
  const bool ok = pair.copy[0].Create(static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height), format) &&
                  pair.copy[1].Create(static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height), format);
  if (!ok) pair.Release();
  return ok;
}

}  // namespace

// The && chain stops at the first failed compile, leaving later programs uncompiled, and Init then
// reports FF_FAIL.
bool FXPipelineState::CreatePrograms(const EffectTraits& traits) {
  auto compile = [this](ffglkit::Shader& program, const char* name, const char* builtIn,
                        const ffglkit::ProgramInterface& expected) {
    // Every program shares the fullscreen vertex stage; its fragment text comes from Text for that
    // name, with the built-in text passed alongside.
    return program.Compile(name, glsl::fullscreen, Text(name, builtIn), expected);
  };
  // A term such as (!traits.motionPass || ...) is true without compiling when its trait is off, so
  // that program stays unbuilt.
  return compile(maskProgram, "mask", glsl::maskField, interfaces::Mask()) &&
         compile(blurProgram, "blur", glsl::blur, interfaces::Blur()) &&
         (!traits.motionPass || compile(motionProgram, "motion", glsl::motion, interfaces::Motion())) &&
         compile(flowInputProgram, "flowInputs", glsl::flowInputs, interfaces::FlowInputs()) &&
         compile(spreadSourceProgram, "spreadSource", glsl::spreadSource, interfaces::SpreadSource()) &&
         compile(physicsProgram, "physics", glsl::physics, interfaces::Physics()) &&
         compile(inputStabiliseProgram, "inputStabilize", glsl::inputStabilize, interfaces::InputStabilise()) &&
         compile(fieldStabiliseProgram, "fieldStabilize", glsl::fieldStabilize, interfaces::FieldSmooth()) &&
         (!traits.genericInertia ||
          compile(inertiaProgram, "inertia", glsl::inertiaLowPass, interfaces::InertiaLowPass()));
}

bool FXPipelineState::EnsureFieldSet(FrameSize requested, bool motionPass, bool genericInertia, bool* created) {
  if (created) *created = false;
  // The fast path checks only the two mask work targets. It relies on fail() releasing the whole
  // set, so a partial set never passes.
  if (storedField == requested && maskWork.Exists() && maskBlur.Exists()) return true;

  // Targets are only ever created after their release, so a target that survived a
  // failed attempt is replaced rather than refused.
  int creation = 0;
  // The shared counter numbers every creation attempt in order, physicsOut included, so
  // env_.fieldTargetFails can fail one chosen attempt: maskWork is 0, maskBlur 1, the mask pair 2
  // and 3.
  auto recreateSized = [&](RenderTarget& target, int width, int height, GLenum format) {
    target.Release();
    if (env_.fieldTargetFails(creation++)) return false;
    return target.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), format);
  };
  auto recreate = [&](RenderTarget& target) {
    // Most field targets are RGBA 16-bit float at exactly the requested field size.
    return recreateSized(target, requested.width, requested.height, GL_RGBA16F);
  };
  // A set made only in part must not survive: its mask targets would already have
  // the new size, and once the host went back to the stored size the check above
  // would take the set as complete and draw into targets that do not exist.
  auto fail = [&] {
    ReleaseFieldSet();
    return false;
  };

  if (!recreate(maskWork) || !recreate(maskBlur) || !recreate(maskField.copy[0]) || !recreate(maskField.copy[1])) {
    return fail();
  }

  if (motionPass) {
    if (!recreate(motionField.copy[0]) || !recreate(motionField.copy[1])) return fail();
    // The trail starts from nothing rather than from whatever the driver left.
    motionField.copy[0].Clear();
    motionField.copy[1].Clear();
  }

  // Velocities and displacements integrate from frame to frame, so they must start
  // at exactly zero.
  for (int i = 0; i < 2; ++i) {
    if (!recreate(physics.copy[i]) || !recreate(spring.copy[i])) return fail();
    // The single inertia target is made once, on the first pass of the loop; the displacement pair
    // below holds two channels only.
    if (i == 0 && genericInertia && !recreate(inertia)) return fail();
    if (genericInertia && !recreateSized(displacement.copy[i], requested.width, requested.height, GL_RG16F)) {
      return fail();
    }
    // Clearing comes after creation so every copy starts from zero, whichever copy the first frame
    // reads.
    physics.copy[i].Clear();
    spring.copy[i].Clear();
    if (genericInertia) displacement.copy[i].Clear();
  }

  // The flow inputs target is larger by kFlowMargin on each side, so a field of W×H gives
  // (W+2·kFlowMargin)×(H+2·kFlowMargin).
  if (!recreateSized(flowInputs, requested.width + 2 * kFlowMargin, requested.height + 2 * kFlowMargin,
                     kFlowInputFormat)) {
    return fail();
  }
  // Made once with the pairs rather than re-attached every frame: each keeps its
  // attachments, draw buffers and checked completeness for the life of the set.
  for (int i = 0; i < 2; ++i) {
    physicsOut[i].Release();
    // physicsOut[i] attaches the copies at index 1−i. The displacement pair has to exist before
    // this point, because CreatePhysicsOut attaches it only when it exists.
    if (env_.fieldTargetFails(creation++) || !CreatePhysicsOut(physicsOut[i], 1 - i, nullptr)) {
      return fail();
    }
  }

  if (!recreate(spreadSource)) return fail();
  // MakePhysicsSplit's outcome does not change this result; on failure it leaves no split
  // framebuffers behind.
  MakePhysicsSplit();

  // The size is recorded only after full success, so the fast path above never takes a partial set
  // as complete.
  storedField = requested;
  if (created) *created = true;
  return true;
}

void FXPipelineState::PrepareStabilisation(const FrameShape& shape, FrameResources& resources) {
  // History is prepared second because it depends on the stabilisation state just found.
  resources.stabilisation = PrepareStabilisedPair(shape);
  resources.history = PrepareHistory(shape, resources.stabilisation);
}

ResourceState FXPipelineState::PrepareStabilisedPair(const FrameShape& shape) {
  if (!shape.stabilisationWanted) return ResourceState::kAbsent;
  const FrameSize size = shape.stabilisation;
  if (size == storedStabilisation && stabilised.Exists()) return ResourceState::kKept;
  // A new size makes the old history meaningless as well.
  CreatePair(stabilised, size, GL_RGBA8);
  history.Release();
  storedStabilisation = size;
  return stabilised.Exists() ? ResourceState::kMade : ResourceState::kFailed;
}

// The history's program and pair when the frame wants the history and has the
// stabilised frames it compares; otherwise whatever pair an earlier frame left.
ResourceState FXPipelineState::PrepareHistory(const FrameShape& shape, ResourceState stabilisation) {
  // When the frame does not want history, an existing pair is reported as kept and left untouched.
  const ResourceState leftOver = history.Exists() ? ResourceState::kKept : ResourceState::kAbsent;
  if (!shape.historyWanted || !Usable(stabilisation)) return leftOver;
  if (!historyProgram.Ensure("history", glsl::fullscreen, Text("history", glsl::motionHistory),
                             interfaces::History())) {
    return ResourceState::kFailed;
  }
  // An existing pair already has the stabilisation size, because PrepareStabilisedPair releases
  // the history whenever that size changes.
  if (history.Exists()) return ResourceState::kKept;
  CreatePair(history, shape.stabilisation, GL_RGBA8);
  return history.Exists() ? ResourceState::kMade : ResourceState::kFailed;
}

ResourceState FXPipelineState::PrepareScaled(FrameSize render) {
  // had is read before Acquire, which may replace scaled. It is kKept only when the same size was
  // held before; the failure path clears storedScaled, so the next success reports kMade.
  const bool had = scaled != nullptr && storedScaled == render;
  if (copyProgram.Ensure("copy", glsl::fullscreen, Text("copy", glsl::copy), interfaces::Copy()) &&
      TargetPool::Acquire(scaled, render.width, render.height)) {
    storedScaled = render;
    return had ? ResourceState::kKept : ResourceState::kMade;
  }
  storedScaled = {};
  return ResourceState::kFailed;
}

namespace {

// The define is inserted after the first newline, and text without a newline comes back unchanged.
// For example, a name of FX_BLUR_KERNEL with value 3 puts "#define FX_BLUR_KERNEL 3" as the second
// line.
std::string DefineAfterVersion(const std::string& text, const char* name, int value = 1) {
  // The define goes right after the #version line.
  std::string variant = text;
  const size_t line = variant.find('\n');
  if (line != std::string::npos)
    variant.insert(line + 1, std::string("#define ") + name + " " + std::to_string(value) + "\n");
  return variant;
}

}  // namespace

std::string OffGridText(const std::string& text) { return DefineAfterVersion(text, "FX_OFF_GRID"); }

std::string BlurKernelText(const std::string& blurText, int reach) {
  return DefineAfterVersion(blurText, "FX_BLUR_KERNEL", reach);
}

// The off-grid define is inserted first and the near-window define after it, at the same place, so
// the second and third lines read FX_NEAR_WINDOW reach, then FX_OFF_GRID 1.
std::string NearWindowText(const std::string& physicsText, int reach) {
  return DefineAfterVersion(OffGridText(physicsText), "FX_NEAR_WINDOW", reach);
}

std::string PhysicsStillText(const std::string& physicsText) {
  return DefineAfterVersion(physicsText, "FX_PHYSICS_STILL");
}

std::string PhysicsMarkText(const std::string& physicsText) {
  return DefineAfterVersion(physicsText, "FX_PHYSICS_MARK");
}

std::string OnGridStabiliseText(const std::string& text) { return DefineAfterVersion(text, "FX_INPUT_ON_GRID"); }

namespace {

// A full-screen variant compiled the first time it is asked for, its text composed
// only then; null while it has failed.
template <class Compose>
ffglkit::Shader* BuildOnce(ffglkit::LazyProgram& variant, const std::string& name, Compose compose,
                           const ffglkit::ProgramInterface& expected) {
  // Ensure is called, and the text composed, only while the variant is unbuilt, so a failed
  // variant is not recompiled on every request.
  if (variant.state() == ffglkit::LazyProgram::State::kUnbuilt)
    variant.Ensure(name.c_str(), glsl::fullscreen, compose().c_str(), expected);
  return variant.ready() ? &variant.program() : nullptr;
}

}  // namespace

ffglkit::Shader* FXPipelineState::Variant(ffglkit::LazyProgram& variant, const char* name, const char* program,
                                          const char* builtIn, std::string (*textOf)(const std::string&),
                                          const ffglkit::ProgramInterface& expected) {
  // textOf rewrites the base program's text, so each variant follows whatever text Text gives for
  // the base program.
  return BuildOnce(variant, name, [&] { return textOf(Text(program, builtIn)); }, expected);
}

ffglkit::Shader* FXPipelineState::OffGridBlur() {
  return Variant(blurOffGridProgram, "blurOffGrid", "blur", glsl::blur, OffGridText, interfaces::Blur());
}

ffglkit::Shader* FXPipelineState::OnGridStabilise() {
  return Variant(inputStabiliseOnGridProgram, "inputStabilizeOnGrid", "inputStabilize", glsl::inputStabilize,
                 OnGridStabiliseText, interfaces::InputStabilise());
}

ffglkit::Shader* FXPipelineState::Numbered(ffglkit::LazyProgram& variant, const char* stem, int number,
                                           const char* program, const char* builtIn,
                                           std::string (*textOf)(const std::string&, int),
                                           const ffglkit::ProgramInterface& expected) {
  // The program's name joins the stem and the number; for example, stem blurKernel with reach 3
  // gives blurKernel3.
  return BuildOnce(variant, stem + std::to_string(number), [&] { return textOf(Text(program, builtIn), number); },
                   expected);
}

ffglkit::Shader* FXPipelineState::KernelBlur(int reach) {
  // Only the reaches listed in kBlurKernelReaches have a slot; any other reach returns nullptr,
  // and callers must handle that.
  for (size_t i = 0; i < std::size(kBlurKernelReaches); ++i)
    if (kBlurKernelReaches[i] == reach)
      return Numbered(blurKernelPrograms[i], "blurKernel", reach, "blur", glsl::blur, BlurKernelText,
                      interfaces::Blur());
  return nullptr;
}

ffglkit::Shader* FXPipelineState::NearPhysics(int reach) {
  // Reaches 1 to kNearWindowMaxReach map to slot reach−1, so reach 1 uses physicsNearPrograms[0].
  if (reach < 1 || reach > kNearWindowMaxReach) return nullptr;
  return Numbered(physicsNearPrograms[reach - 1], "physicsNear", reach, "physics", glsl::physics, NearWindowText,
                  interfaces::Physics());
}

ffglkit::Shader* FXPipelineState::OffGridPhysics() {
  return Variant(physicsOffGridProgram, "physicsOffGrid", "physics", glsl::physics, OffGridText, interfaces::Physics());
}

ResourceState FXPipelineState::PrepareInertiaReach(const FrameShape& shape) {
  if (!shape.inertiaReachWanted) return ResourceState::kAbsent;
  // The program is made ready before any target, so a failed program returns kFailed without
  // allocating.
  if (!inertiaReachProgram.Ensure("inertiaReach", glsl::fullscreen, Text("inertiaReach", glsl::inertiaReach),
                                  interfaces::InertiaReach())) {
    return ResourceState::kFailed;
  }
  const FrameSize field = shape.field;
  if (field == storedReachField && inertiaReach.Exists()) return ResourceState::kKept;
  // The division rounds up so a partial cell still gets a texel: with a cell of 8, a 100-wide
  // field gives (100+7)/8 = 13 columns.
  const FrameSize cells{(field.width + kInertiaReachCell - 1) / kInertiaReachCell,
                        (field.height + kInertiaReachCell - 1) / kInertiaReachCell};
  inertiaReachRows.Release();
  inertiaReach.Release();
  // The stored size is cleared before the attempt, so a failure leaves no record that could match
  // on a later frame.
  storedReachField = {};
  // The rows target is reduced in width only, keeping the full field height, while the final
  // target is reduced in both dimensions.
  if (!inertiaReachRows.Create(static_cast<uint32_t>(cells.width), static_cast<uint32_t>(field.height), GL_RGBA16F) ||
      !inertiaReach.Create(static_cast<uint32_t>(cells.width), static_cast<uint32_t>(cells.height), GL_RGBA16F)) {
    inertiaReachRows.Release();
    inertiaReach.Release();
    return ResourceState::kFailed;
  }
  storedReachField = field;
  return ResourceState::kMade;
}

ResourceState FXPipelineState::PrepareInertiaDisc(const FrameShape& shape, FrameSize mainTarget) {
  if (!shape.inertiaDiscWanted) return ResourceState::kAbsent;
  if (!EnsureInertiaDiscPrograms()) return ResourceState::kFailed;
  // had is read before Acquire, which may hand back a different target.
  const bool had = inertiaDisc != nullptr && storedDisc == mainTarget;
  if (!StencilTargetPool::Acquire(inertiaDisc, mainTarget.width, mainTarget.height, GL_RG32F)) {
    storedDisc = {};
    return ResourceState::kFailed;
  }
  storedDisc = mainTarget;
  return had ? ResourceState::kKept : ResourceState::kMade;
}

bool FXPipelineState::EnsureInertiaDiscPrograms() {
  using State = ffglkit::LazyProgram::State;
  // The texts are composed once, for the first frame that wants the pass; after it
  // the programs' states alone answer.
  if (inertiaDiscMarkProgram.state() == State::kFailed || inertiaDiscProgram.state() == State::kFailed) return false;
  if (inertiaDiscMarkProgram.ready() && inertiaDiscProgram.ready()) return true;
  const std::string vertex = MainVertexText();
  const std::string markText = ComposeInertiaDiscProgram(true), discText = ComposeInertiaDiscProgram(false);
  // The mark program goes first; the disc program is attempted only when the mark program
  // succeeded.
  return inertiaDiscMarkProgram.Ensure("inertiaDiscMark", vertex.c_str(), Text("inertiaDiscMark", markText.c_str()),
                                       interfaces::InertiaDiscMark()) &&
         inertiaDiscProgram.Ensure("inertiaDisc", vertex.c_str(), Text("inertiaDisc", discText.c_str()),
                                   interfaces::InertiaDisc());
}

void FXPipelineState::ReleaseInertiaDisc() {
  StencilTargetPool::Release(inertiaDisc);
  storedDisc = {};
}

ResourceState FXPipelineState::PrepareFlowReach(const FrameShape& shape) {
  // These three programs are ensured whenever the field set is prepared, with no per-frame want;
  // any failure returns kFailed before the target is touched.
  if (!flowReachProgram.Ensure("flowReach", glsl::fullscreen, Text("flowReach", glsl::flowReach),
                               interfaces::FlowReach()) ||
      !physicsStillProgram.Ensure("physicsStill", glsl::fullscreen,
                                  PhysicsStillText(Text("physics", glsl::physics)).c_str(),
                                  interfaces::PhysicsStill()) ||
      !physicsMarkProgram.Ensure("physicsMark", glsl::fullscreen,
                                 PhysicsMarkText(Text("physics", glsl::physics)).c_str(), interfaces::PhysicsMark())) {
    return ResourceState::kFailed;
  }
  const FrameSize field = shape.field;
  // A target is kept when the field size is unchanged and the target still exists.
  if (field == storedFlowReachField && flowReach.Exists()) return ResourceState::kKept;
  flowReach.Release();
  storedFlowReachField = {};
  // Single precision: the physics compares the cells with a bound that a rounding
  // down to 16 bits could cross.
  if (!flowReach.Create(static_cast<uint32_t>((field.width + kFlowReachCell - 1) / kFlowReachCell),
                        static_cast<uint32_t>((field.height + kFlowReachCell - 1) / kFlowReachCell), GL_RGBA32F)) {
    return ResourceState::kFailed;
  }
  storedFlowReachField = field;
  return ResourceState::kMade;
}

bool FXPipelineState::CreatePhysicsOut(MultiTargetFramebuffer& out, int copy, const StencilBuffer* stencil) {
  // The displacement pair exists only when EnsureFieldSet made it for generic inertia, so the
  // framebuffer has three attachments then and two otherwise.
  if (displacement.Exists())
    return out.Create({&spring.copy[copy], &physics.copy[copy], &displacement.copy[copy]}, stencil);
  return out.Create({&spring.copy[copy], &physics.copy[copy]}, stencil);
}

// Both split framebuffers share one stencil sized from physics copy 0; split[0] writes copy 1 and
// split[1] writes copy 0, mirroring physicsOut.
void FXPipelineState::MakePhysicsSplit() {
  physicsSplitOut[0].Release();
  physicsSplitOut[1].Release();
  physicsStencil.Release();
  const uint32_t width = physics.copy[0].Width(), height = physics.copy[0].Height();
  // The step is all or nothing: a failure releases both framebuffers and the stencil together.
  if (!physicsStencil.Create(width, height) || !CreatePhysicsOut(physicsSplitOut[0], 1, &physicsStencil) ||
      !CreatePhysicsOut(physicsSplitOut[1], 0, &physicsStencil)) {
    physicsSplitOut[0].Release();
    physicsSplitOut[1].Release();
    physicsStencil.Release();
  }
}

void FXPipelineState::ReleaseFieldSet() {
  // The framebuffers first: they only point at the pairs' textures.
  physicsOut[0].Release();
  physicsOut[1].Release();
  physicsSplitOut[0].Release();
  physicsSplitOut[1].Release();
  physicsStencil.Release();
  flowInputs.Release();
  spreadSource.Release();
  maskWork.Release();
  maskBlur.Release();
  maskField.Release();
  motionField.Release();
  physics.Release();
  spring.Release();
  displacement.Release();
  inertia.Release();
  inertiaReachRows.Release();
  inertiaReach.Release();
  // Clearing the stored sizes makes the next PrepareInertiaReach and PrepareFlowReach recreate
  // their targets instead of reporting them kept.
  storedReachField = {};
  flowReach.Release();
  storedFlowReachField = {};
}

void FXPipelineState::ReleaseTargets() {
  ReleaseFieldSet();
  stabilised.Release();
  history.Release();
  // storedField is reset here rather than in ReleaseFieldSet; after a failed set, the missing mask
  // targets already keep the fast path from passing.
  storedField = {};
  storedStabilisation = {};
}

void FXPipelineState::Release() {
  // The fixed programs are plain Shaders freed with FreeGLResources; the lazy ones below are freed
  // with their own Release.
  for (ffglkit::Shader* program : {&maskProgram, &blurProgram, &motionProgram, &flowInputProgram, &spreadSourceProgram, &physicsProgram,
                                   &inputStabiliseProgram, &fieldStabiliseProgram, &inertiaProgram}) {
    program->FreeGLResources();
  }
  historyProgram.Release();
  inertiaReachProgram.Release();
  flowReachProgram.Release();
  inertiaDiscMarkProgram.Release();
  inertiaDiscProgram.Release();
  physicsStillProgram.Release();
  physicsMarkProgram.Release();
  inputStabiliseOnGridProgram.Release();
  blurOffGridProgram.Release();
  physicsOffGridProgram.Release();
  for (ffglkit::LazyProgram& program : blurKernelPrograms) program.Release();
  for (ffglkit::LazyProgram& program : physicsNearPrograms) program.Release();
  copyProgram.Release();
  // Targets are released after programs; the scaled target goes back to its pool, and the memory
  // record returns to its default.
  ReleaseTargets();
  TargetPool::Release(scaled);
  storedScaled = {};
  ReleaseInertiaDisc();
  memory = PipelineMemory();
}

}  // namespace vex
