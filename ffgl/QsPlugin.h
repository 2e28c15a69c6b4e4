// ffglqs::Plugin: the quick-start layer. Parameters are declared with AddParam,
// the fragment program body with SetFragmentShader; the layer builds the full
// source (preamble, one float uniform per parameter, body), compiles it in
// InitGL, writes the standard uniforms and every parameter every frame and calls
// the derived class's Init / Update / Render / Clean.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gl/FullScreenQuad.h"
#include "ffgl/Params.h"
#include "ffgl/PluginInstance.h"
#include "gl/PluginSamplers.h"
#include "gl/Shader.h"
#include "gl/TextureCheck.h"

namespace ffglqs {

class Plugin : public CFFGLPlugin {
 public:
  Plugin();
  ~Plugin() override;

  // Host protocol.
  ffgl::FFResult InitGL(const ffgl::FFGLViewportStruct* viewport) override;
  ffgl::FFResult DeInitGL() override;
  ffgl::FFResult ProcessOpenGL(ffgl::ProcessOpenGLStruct* gl) override;
  ffgl::FFResult SetFloatParameter(uint32_t index, float value) override;
  float GetFloatParameter(uint32_t index) const override;

  // The derived class's hooks, in this order of slots.
  virtual ffgl::FFResult Init() { return ffgl::FF_SUCCESS; }
  virtual void Update() {}
  virtual ffgl::FFResult Render(ffgl::ProcessOpenGLStruct* gl) = 0;
  virtual void Clean() {}

  // Parameters: declaration order is the host's index.
  void AddParam(std::shared_ptr<Param> param);
  std::shared_ptr<Param> GetParam(const std::string& name) const;  // first exact match, or null
  std::shared_ptr<Param> GetParam(uint32_t index) const;
  const std::vector<std::shared_ptr<Param>>& GetParams() const { return params_; }
  // Sets the host's display name of a parameter, optionally telling the host.
  void SetParamDisplayName(const std::string& name, const std::string& displayName, bool raiseEvent);
  void SetParamGroup(const std::string& name, const std::string& group);
  // Sets every parameter to its default (done before a rendering instance's GL set-up).
  void ResetParamsToDefaults();

  // Program text.
  void SetFragmentShader(std::string body) { fragmentBody_ = std::move(body); }
  const std::string& GetFragmentShaderBody() const { return fragmentBody_; }
  // Lean bodies: each draws the same picture as the main one in the frames where the
  // derived class selects it, with work left out that the main body would skip there
  // at run time (a software rasteriser pays for both sides of a branch). Lean program
  // k (1, 2, ...) is compiled from bodies[k - 1]; all are compiled in InitGL, so
  // switching costs no compile in the middle of a show, and one that fails to
  // compile is simply never used. An empty body means that program is not there;
  // none (the default) means there is no lean program.
  static constexpr int kMaxLeanPrograms = 2;
  void SetLeanFragmentShaders(std::vector<std::string> bodies);
  void SetLeanFragmentShader(std::string body) { SetLeanFragmentShaders({std::move(body)}); }
  // Lean program k's body; empty when there is none.
  const std::string& GetLeanFragmentShaderBody(int k = 1) const;
  // Preamble + "uniform float NAME;\n" per parameter in host order + body.
  std::string BuildFragmentSource() const;
  std::string BuildFragmentSource(const std::string& body) const;
  // Which program is in `shader` this frame: 0 the main one, k lean program k.
  int ActiveProgram() const { return active_; }
  // Whether the program in `shader` is a lean one this frame (for tests).
  bool LeanProgramActive() const { return active_ != 0; }
  // Whether lean program k is compiled and can be selected.
  bool HasLeanProgram(int k = 1) const;
  virtual std::string GetFragmentPreamble() const;
  virtual std::string GetVertexSource() const;
  // The version, the output and the standard uniforms the kit writes by name every
  // frame. A program that takes `resolution` from a uniform block of its own (a
  // block member and a plain uniform cannot share a name) leaves the plain one out;
  // the kit's writes to it then find no such uniform.
  static std::string StandardPreamble(bool declareResolution);
  // What the main program (and the lean one) is checked for at link and which units
  // its samplers read (gl/ProgramInterface.h); by default nothing is checked and a
  // pass's samplers take the units it binds them on.
  virtual ffglkit::ProgramInterface MainProgramInterface() const { return {}; }

  // Frame clock values as the last frame set them.
  float GetTime() const { return time_; }
  float GetDeltaTime() const { return deltaTime_; }
  int GetFrame() const { return frame_; }

 protected:
  // Advances time_, deltaTime_ and frame_ once per frame, before any uniform is set.
  // The default counts wall-clock seconds since construction.
  virtual void AdvanceClock();

  // Writes time, deltaTime, frame, resolution, bpm, phase and every parameter to the
  // main program and, when there is one, the lean program, so a derived class can
  // select either during its Render.
  void SetStandardUniforms();
  // Puts lean program k (or, for 0, the main one) into `shader` for the rest of the
  // frame; without that lean program `shader` keeps the one it has.
  void SelectMainProgram(int k);

  // Every input the host handed over names a 2D texture of this context; a frame
  // with one that does not fails before it binds anything. Their real sizes are
  // kept for the frame (InputTextureSize).
  bool InspectInputTextures(const ffgl::ProcessOpenGLStruct& gl);
  // The size input i really has this frame (0x0 when it was not handed over).
  ffglkit::TextureSize InputTextureSize(uint32_t i) const {
    return i < inputSizes_.size() ? inputSizes_[i] : ffglkit::TextureSize{};
  }
  void SetParamUniforms();

  ffglkit::Shader shader;
  ffglkit::FullScreenQuad quad;
  ffglkit::PluginSamplers samplers;

  float time_ = 0.0f;
  float deltaTime_ = 0.0f;
  int frame_ = 0;
  long long constructionNs_ = 0;
  float lastClockTime_ = 0.0f;

 private:
  // What the kit itself holds: programs, quad and samplers.
  void FreeKitObjects();
  // `shader` and every parked program.
  std::array<ffglkit::Shader*, kMaxLeanPrograms + 2> Programs();
  ffgl::FFResult InitGLInHostState(const ffgl::FFGLViewportStruct& viewport);
  ffgl::FFResult ProcessInHostState(ffgl::ProcessOpenGLStruct* gl);

  std::vector<std::shared_ptr<Param>> params_;
  std::string fragmentBody_;
  std::vector<std::string> leanBodies_;
  // Program k where it is not the one in `shader` (slot 0 the main one); the slot of
  // the program in `shader` is empty.
  ffglkit::Shader parked_[kMaxLeanPrograms + 1];
  std::vector<ffglkit::TextureSize> inputSizes_;
  int active_ = 0;
};

// An effect: one input, an `i_uv` varying and an `inputTexture` sampler; the
// default Render draws the main program over input 0.
class Effect : public Plugin {
 public:
  Effect();
  ffgl::FFResult Render(ffgl::ProcessOpenGLStruct* gl) override;
  // StandardPreamble, the varying and the input sampler.
  static std::string EffectPreamble(bool declareResolution);
  // The full-screen quad, its uv scaled to the input's visible part by maxUV, which
  // `maxUVDeclaration` declares (a plain uniform, or a uniform block holding it).
  static std::string EffectVertexSource(const std::string& maxUVDeclaration);
  std::string GetFragmentPreamble() const override;
  std::string GetVertexSource() const override;
};

}  // namespace ffglqs
