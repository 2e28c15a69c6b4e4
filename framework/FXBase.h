// FXBase: the base class of every effect. Construction declares the standard
// parameters and composes the main program (SetupEffect); Init and Clean own the GL
// life of the framework's programs and targets; Render runs the analysis passes,
// the effect's main program and the output routing every frame.
#pragma once

#include <string>
#include <vector>

#include "debris/DebrisStep.h"
#include "ffgl/QsPlugin.h"
#include "framework/FXPipelineState.h"
#include "framework/FrameClock.h"
#include "instruments/FrameTimer.h"
#include "framework/FrameworkParams.h"
#include "framework/OutputPasses.h"

namespace vex {

class PassTimer;

// The input record a frame works from: the size the texture really has as its
// hardware size (a record may claim any), and the picture within it.
InputRecord TrustedInputRecord(const ffgl::FFGLTextureStruct& input, ffglkit::TextureSize real);

class FXBase : public ffglqs::Effect, public MainDrawHooks {
 public:
  FXBase();
  // Tests inject program texts that do not compile or targets that cannot be made.
  explicit FXBase(FrameworkEnv env);
  ~FXBase() override;

  // GL life and frames.
  ffgl::FFResult Init() override;
  void Clean() override;
  ffgl::FFResult Render(ffgl::ProcessOpenGLStruct* gl) override;
  // The main samplers of kMainSamplerUnits on their units. An effect's text may leave
  // any of them unused; it may also declare samplers and uniforms of its own, which
  // its hooks bind and set, so the check lists no more than the framework's.
  ffglkit::ProgramInterface MainProgramInterface() const override;
  // The main program's stages start with the frame values' block (MainUniforms),
  // which carries resolution: the kit's plain resolution is left out of the preamble.
  std::string GetFragmentPreamble() const override { return MainFragmentPreamble(); }
  std::string GetVertexSource() const override { return MainVertexSource(); }
  static std::string MainFragmentPreamble() { return EffectPreamble(/*declareResolution=*/false); }
  // The vertex stage reads maxUV from the block, declared word for word as the
  // framework header declares it (two stages' blocks of one name must match).
  static std::string MainVertexSource();

  // Host timing goes to the frame clock.
  void SetTime(double seconds) override;
  void SetBeatInfo(float bpm, float barPhase) override;

  // Hooks for derived effects; empty here. BeforeMainDraw and AfterMainDraw (of
  // MainDrawHooks) run right around the main draw.
  virtual void AfterAnalysis() {}

  // Settings left by SetupEffect.
  int defaultMaterial() const { return traits_.autoMaterial; }
  bool motionReveal() const { return traits_.motionReveal; }
  bool motionPassEnabled() const { return traits_.motionPass; }
  bool genericInertia() const { return traits_.genericInertia; }
  bool make3D() const { return traits_.make3D; }
  const std::string& mainCode() const { return GetFragmentShaderBody(); }

  const FrameClock& clock() const { return clock_; }
  const FXPipelineState& pipelineState() const { return state_; }

  // A parameter's value by name, or the fallback when it is not declared.
  float ReadParam(const char* name, float fallback) const;
  bool HasParam(const char* name) const { return GetParam(name) != nullptr; }

 protected:
  // Declares the framework's parameters after the effect's own, gives every
  // parameter its display name and composes the main program. Call last in the
  // effect's constructor.
  void SetupEffect(const std::string& effectText, const EffectSetup& setup);

  void AddRange(const std::string& name, float defaultValue, float min, float max);
  void AddOption(const std::string& name, std::vector<std::string> labels, int defaultIndex);

  void AdvanceClock() override;
  FrameClock clock_;
  FXPipelineState state_;
  DebrisStep debris_;
  FrameTimer frameTimer_;

 private:
  // One frame, in the order Render runs it: the frame described, its targets and
  // programs made ready, the plan, then the plan carried out pass by pass
  // (FramePasses).
  FrameRequest DescribeFrame(const InputRecord& input) const;
  bool PrepareFieldSet(const FrameShape& shape, FrameResources& resources);
  void PrepareRoute(const FrameShape& shape, FrameResources& resources);
  ResourceState PrepareDebris(const FrameShape& shape);

  FrameworkParams params_;
  EffectTraits traits_;
  PassTimer& passTimer_;
};

}  // namespace vex
