/*
 * Quick-start plugin base: it owns the parameters, assembles each program's source from a
 * preamble, one float uniform per parameter and a body, and compiles the main program plus up to
 * kMaxLeanPrograms lean variants in InitGL. Each frame ProcessOpenGL checks the inputs, advances
 * the clock, binds the main program, writes standard and parameter uniforms to every compiled
 * program, then calls the derived Update and Render. Lean programs wait in parked_ slots and are
 * swapped into `shader` by SelectMainProgram. Effect adds one input texture whose visible part the
 * quad's uv is scaled to.
 */
#include "ffgl/QsPlugin.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "gl/ContextIdentity.h"
#include "gl/GLLoader.h"
#include "gl/HostGLState.h"
#include "gl/PassBindings.h"
#include "gl/StateCache.h"

namespace ffglqs {

namespace {
long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

Plugin::Plugin() : constructionNs_(NowNs()) {}

Plugin::~Plugin() = default;

void Plugin::AddParam(std::shared_ptr<Param> param) {
  if (!param) return;
  // The index is taken before the push, so parameter n declared is host index n.
  const uint32_t index = static_cast<uint32_t>(params_.size());
  params_.push_back(param);
  SetParamInfo(index, param->GetName(), param->GetType(), param->GetDefault());
  if (param->HasRange()) SetParamRange(index, param->GetRange());
  if (auto option = std::dynamic_pointer_cast<ParamOption>(param)) {
    const auto& labels = option->GetLabels();
    // Element k of an option parameter carries the value k, so its labels map to 0, 1, 2 and so
    // on.
    for (uint32_t k = 0; k < labels.size(); ++k) SetParamElementInfo(index, k, labels[k], static_cast<float>(k));
  }
}

std::shared_ptr<Param> Plugin::GetParam(const std::string& name) const {
  for (const auto& p : params_)
    if (p->GetName() == name) return p;
  return nullptr;
}

std::shared_ptr<Param> Plugin::GetParam(uint32_t index) const {
  return index < params_.size() ? params_[index] : nullptr;
}

void Plugin::SetParamDisplayName(const std::string& name, const std::string& displayName, bool raiseEvent) {
  for (uint32_t i = 0; i < params_.size(); ++i) {
    if (params_[i]->GetName() == name) {
      CFFGLPluginManager::SetParamDisplayName(i, displayName, raiseEvent);
      return;
    }
  }
}

void Plugin::SetParamGroup(const std::string& name, const std::string& group) {
  for (uint32_t i = 0; i < params_.size(); ++i) {
    if (params_[i]->GetName() == name) {
      CFFGLPluginManager::SetParamGroup(i, group);
      return;
    }
  }
}

void Plugin::ResetParamsToDefaults() {
  for (auto& p : params_) p->SetValue(p->GetDefault());
}

ffgl::FFResult Plugin::SetFloatParameter(uint32_t index, float value) {
  // A NaN or infinity would reach every program and the simulations' histories;
  // the value the parameter had stays.
  if (index >= params_.size() || !std::isfinite(value)) return ffgl::FF_FAIL;
  params_[index]->SetValue(value);
  return ffgl::FF_SUCCESS;
}

float Plugin::GetFloatParameter(uint32_t index) const {
  return index < params_.size() ? params_[index]->GetValue() : 0.0f;
}

std::string Plugin::StandardPreamble(bool declareResolution) {
  std::string preamble =
      "#version 410 core\n"
      "out vec4 fragColor;\n";
  if (declareResolution) preamble += "uniform vec2 resolution;\n";
  preamble +=
      "uniform float time;\n"
      "uniform float deltaTime;\n"
      "uniform int frame;\n"
      "uniform float bpm;\n"
      "uniform float phase;\n";
  return preamble;
}

std::string Plugin::GetFragmentPreamble() const { return StandardPreamble(true); }

std::string Plugin::GetVertexSource() const {
  return "#version 410 core\n"
         "layout(location = 0) in vec4 vPosition;\n"
         "layout(location = 1) in vec2 vUV;\n"
         "out vec2 i_uv;\n"
         "void main()\n"
         "{\n"
         "    gl_Position = vPosition;\n"
         "    i_uv = vUV;\n"
         "}\n";
}

std::string Plugin::BuildFragmentSource() const { return BuildFragmentSource(fragmentBody_); }

std::string Plugin::BuildFragmentSource(const std::string& body) const {
  std::string source = GetFragmentPreamble();
  // Parameter names go into the GLSL text verbatim as identifiers, in host order, between the
  // preamble and the body.
  for (const auto& p : params_) source += "uniform float " + p->GetName() + ";\n";
  source += body;
  return source;
}

void Plugin::FreeKitObjects() {
  shader.FreeGLResources();
  // Every parked slot is freed, wherever a swap left the main program, and active_ returns to 0.
  for (ffglkit::Shader& program : parked_) program.FreeGLResources();
  active_ = 0;
  quad.Release();
  samplers.Release();
}

void Plugin::SetLeanFragmentShaders(std::vector<std::string> bodies) {
  if (bodies.size() > static_cast<size_t>(kMaxLeanPrograms)) bodies.resize(kMaxLeanPrograms);
  // A single empty body is no lean program at all.
  if (bodies.size() == 1 && bodies[0].empty()) bodies.clear();
  leanBodies_ = std::move(bodies);
}

const std::string& Plugin::GetLeanFragmentShaderBody(int k) const {
  static const std::string kNone;
  // For k = 2 this returns leanBodies_[1]. Out of range, it returns a reference to a static empty
  // string, which stays valid.
  return k >= 1 && k <= static_cast<int>(leanBodies_.size()) ? leanBodies_[static_cast<size_t>(k - 1)] : kNone;
}

bool Plugin::HasLeanProgram(int k) const {
  if (k < 1 || k > kMaxLeanPrograms) return false;
  // While lean program k is active it sits in `shader` and its parked slot is empty, so both
  // places are checked.
  return active_ == k || parked_[k].IsReady();
}

void Plugin::SelectMainProgram(int k) {
  // A program that is not compiled is not there to choose.
  if (k == active_ || k < 0 || k > kMaxLeanPrograms || !parked_[k].IsReady()) return;
  // The two swaps work this way: with active_ 0 and k 1, the first swap parks the main program in
  // parked_[0] and leaves `shader` empty. The second moves lean 1 into `shader` and empties
  // parked_[1], keeping the rule that the active program's slot is empty.
  std::swap(shader, parked_[active_]);
  std::swap(shader, parked_[k]);
  active_ = k;
}

ffgl::FFResult Plugin::InitGL(const ffgl::FFGLViewportStruct* viewport) {
  // An instance of no pixels could never render: the host hears so at once, rather
  // than from every frame.
  if (!viewport || viewport->width == 0 || viewport->height == 0) return ffgl::FF_FAIL;
  if (!ffglkit::EnsureGLLoaded()) return ffgl::FF_FAIL;
  // Both objects live until InitGLInHostState returns, so the whole set-up runs inside their
  // scope.
  const ffglkit::ContextScope context;
  const ffglkit::HostGLState hostState;
  return InitGLInHostState(*viewport);
}

ffgl::FFResult Plugin::InitGLInHostState(const ffgl::FFGLViewportStruct& viewport) {
  viewport_ = viewport;
  active_ = 0;
  const ffglkit::ProgramInterface expected = MainProgramInterface();
  if (!shader.Compile("main", GetVertexSource(), BuildFragmentSource(), expected) || !quad.Initialise() ||
      !samplers.Create()) {
    FreeKitObjects();
    return ffgl::FF_FAIL;
  }
  for (int k = 1; k <= static_cast<int>(leanBodies_.size()); ++k) {
    const std::string& body = leanBodies_[static_cast<size_t>(k - 1)];
    const std::string name = k == 1 ? "lean main" : "lean main " + std::to_string(k);
    // A lean program that fails to compile is freed, so its slot is not ready; HasLeanProgram then
    // reports false and SelectMainProgram refuses it.
    if (!body.empty() && !parked_[k].Compile(name.c_str(), GetVertexSource(), BuildFragmentSource(body), expected))
      parked_[k].FreeGLResources();
  }
  if (Init() != ffgl::FF_SUCCESS) {
    // The same teardown as de-instantiation, so a half-built instance leaves nothing behind.
    FreeKitObjects();
    Clean();
    return ffgl::FF_FAIL;
  }
  return ffgl::FF_SUCCESS;
}

// Only deletions, which change no binding of the host's (none of our objects is left
// bound), and possibly from a context that cannot reach the objects or with none
// current: no state is backed up here.
ffgl::FFResult Plugin::DeInitGL() {
  FreeKitObjects();
  Clean();
  return ffgl::FF_SUCCESS;
}

void Plugin::AdvanceClock() {
  ++frame_;
  // Nanoseconds become seconds: 2,500,000,000 ns / 1e6 / 1000 = 2.5. The first frame's deltaTime_
  // is the whole time since construction, because lastClockTime_ starts at 0.
  const float t = static_cast<float>(NowNs() - constructionNs_) / 1e6f / 1000.0f;
  deltaTime_ = t - lastClockTime_;
  lastClockTime_ = t;
  time_ = t;
}

std::array<ffglkit::Shader*, Plugin::kMaxLeanPrograms + 2> Plugin::Programs() {
  // Slot 0 is `shader`, slots 1 to kMaxLeanPrograms + 1 are parked_[0] to
  // parked_[kMaxLeanPrograms], four pointers in all.
  std::array<ffglkit::Shader*, kMaxLeanPrograms + 2> all{};
  all[0] = &shader;
  for (int k = 0; k <= kMaxLeanPrograms; ++k) all[static_cast<size_t>(k + 1)] = &parked_[k];
  return all;
}

void Plugin::SetStandardUniforms() {
  for (ffglkit::Shader* program : Programs()) {
    // The empty parked slot of the active program and any lean program that failed to compile are
    // skipped.
    if (!program->IsReady()) continue;
    program->Set("time", time_);
    program->Set("deltaTime", deltaTime_);
    program->Set("frame", frame_);
    // resolution is written even to programs that left it undeclared.
    program->Set("resolution", static_cast<float>(viewport_.width), static_cast<float>(viewport_.height));
    program->Set("bpm", bpm_);
    program->Set("phase", barPhase_);
  }
}

void Plugin::SetParamUniforms() {
  for (ffglkit::Shader* program : Programs()) {
    if (!program->IsReady()) continue;
    for (const auto& p : params_) program->Set(p->GetName().c_str(), p->GetValue());
  }
}

bool Plugin::InspectInputTextures(const ffgl::ProcessOpenGLStruct& gl) {
  inputSizes_.clear();
  if (!gl.inputTextures) return true;  // a missing input is the frame's own failure
  // The count is clamped to the declared maximum: a host handing over three inputs to a one-input
  // effect gets only input 0 checked, and a negative maximum checks none.
  const uint32_t count = std::min<uint32_t>(gl.numInputTextures, static_cast<uint32_t>(std::max(0, GetMaxInputs())));
  inputSizes_.assign(count, ffglkit::TextureSize{});
  for (uint32_t i = 0; i < count; ++i) {
    const ffgl::FFGLTextureStruct* input = gl.inputTextures[i];
    // A null entry keeps its 0x0 size and is left for Render to judge.
    if (!input) continue;
    const std::optional<ffglkit::TextureSize> size = ffglkit::Inspect2DTexture(input->Handle);
    if (!size) return false;
    inputSizes_[i] = *size;
  }
  return true;
}

ffgl::FFResult Plugin::ProcessOpenGL(ffgl::ProcessOpenGLStruct* gl) {
  // After a failed InitGL `shader` is not ready, so frames fail before any GL object is touched.
  if (!gl || !shader.IsReady()) return ffgl::FF_FAIL;
  const ffglkit::ContextScope context;
  const ffglkit::HostGLState hostState;
  const ffglkit::PluginSamplers::InUse useSamplers(samplers);
  return ProcessInHostState(gl);
}

ffgl::FFResult Plugin::ProcessInHostState(ffgl::ProcessOpenGLStruct* gl) {
  // Inputs are checked before the clock advances, so a rejected frame does not count as a frame.
  if (!InspectInputTextures(*gl)) return ffgl::FF_FAIL;
  AdvanceClock();
  if (!shader.FollowContext()) return ffgl::FF_FAIL;
  // Effects that set uniforms the classic way (glUniform in Update) set them on the
  // main program.
  ffglkit::StateCache::Current().UseProgram(shader.GetGLID());
  // All uniforms are written before Update, so values Update sets itself take precedence for the
  // frame.
  SetStandardUniforms();
  SetParamUniforms();
  Update();
  return Render(gl);
}

Effect::Effect() {
  // Exactly one input, which Render below requires.
  SetMinInputs(1);
  SetMaxInputs(1);
}

std::string Effect::EffectPreamble(bool declareResolution) {
  return StandardPreamble(declareResolution) +
         "in vec2 i_uv;\n"
         "uniform sampler2D inputTexture;\n";
}

std::string Effect::GetFragmentPreamble() const { return EffectPreamble(true); }

std::string Effect::EffectVertexSource(const std::string& maxUVDeclaration) {
  return "#version 410 core\n" + maxUVDeclaration +
         "layout(location = 0) in vec4 vPosition;\n"
         "layout(location = 1) in vec2 vUV;\n"
         "out vec2 i_uv;\n"
         "void main()\n"
         "{\n"
         "    gl_Position = vPosition;\n"
         "    i_uv = vUV * maxUV;\n"
         "}\n";
}

std::string Effect::GetVertexSource() const { return EffectVertexSource("uniform vec2 maxUV;\n"); }

ffgl::FFResult Effect::Render(ffgl::ProcessOpenGLStruct* gl) {
  // A missing input 0 fails the frame, though InspectInputTextures let it through.
  if (gl->numInputTextures < 1 || !gl->inputTextures || !gl->inputTextures[0]) return ffgl::FF_FAIL;
  const ffgl::FFGLTextureStruct& input = *gl->inputTextures[0];
  // Only the visible part of a padded texture is sampled: width 1280 on hardware width 2048 gives
  // maxU 0.625. A zero hardware size falls back to the full range.
  const float maxU = input.HardwareWidth ? static_cast<float>(input.Width) / input.HardwareWidth : 1.0f;
  const float maxV = input.HardwareHeight ? static_cast<float>(input.Height) / input.HardwareHeight : 1.0f;
  GLint viewport[4] = {0, 0, 0, 0};
  // The viewport recorded in the state cache is used when it has one; otherwise it is read from
  // GL.
  if (!ffglkit::StateCache::Current().HostViewport(viewport)) glGetIntegerv(GL_VIEWPORT, viewport);
  shader.Set("maxUV", maxU, maxV);
  // Draws into the currently bound target over that viewport, with inputTexture bound to input 0's
  // handle.
  ffglkit::DrawPass(shader, ffglkit::PassBindings::IntoBound(viewport, {{"inputTexture", input.Handle}}), quad);
  return ffgl::FF_SUCCESS;
}

}  // namespace ffglqs
