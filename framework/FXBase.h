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
#include "framework/FrameTimer.h"
#include "framework/FrameworkParams.h"

namespace vex {

// The input record a frame works from: the size the texture really has as its
// hardware size (a record may claim any), and the picture within it.
InputRecord TrustedInputRecord(const ffgl::FFGLTextureStruct& input, ffglkit::TextureSize real);

class FXBase : public ffglqs::Effect {
 public:
  FXBase();
  // Tests inject program texts that do not compile or targets that cannot be made.
  explicit FXBase(FrameworkEnv env);
  ~FXBase() override;

  // GL life and frames.
  ffgl::FFResult Init() override;
  void Clean() override;
  ffgl::FFResult Render(ffgl::ProcessOpenGLStruct* gl) override;

  // Host timing goes to the frame clock.
  void SetTime(double seconds) override;
  void SetBeatInfo(float bpm, float barPhase) override;

  // Hooks for derived effects; empty here.
  virtual void BeforeMainDraw() {}
  virtual void AfterMainDraw() {}
  virtual void AfterAnalysis() {}

  // Settings left by SetupEffect.
  int defaultMaterial() const { return traits_.autoMaterial; }
  bool motionReveal() const { return traits_.motionReveal; }
  bool motionPassEnabled() const { return traits_.motionPass; }
  bool genericInertia() const { return traits_.genericInertia; }
  bool make3D() const { return make3D_; }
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
  // The studio light and the motion reveal both off this frame: the wrapper would
  // skip them, so the program composed without them draws the same picture.
  bool UseLeanProgram() const override;

  FrameClock clock_;
  FXPipelineState state_;
  DebrisStep debris_;
  FrameTimer frameTimer_;

 private:
  // One frame, in the order Render runs it: the frame described, its targets and
  // programs made ready, the plan, then the plan carried out.
  FrameRequest DescribeFrame(const InputRecord& input) const;
  bool PrepareFieldSet(const FrameShape& shape, FrameResources& resources);
  void PrepareRoute(const FrameShape& shape, FrameResources& resources);
  void RunPlan(const FramePlan& plan, GLuint input);
  // The passes after the analysis (FXBaseOutput.cpp).
  RenderTarget* OffscreenTarget(OutputRoute route);
  void RunMainPass(const FramePlan& plan, GLuint source);
  void RunScaledCopy(const FramePlan& plan);
  void RunDebris(const FramePlan& plan);

  FrameworkParams params_;
  EffectTraits traits_;
  bool make3D_ = false;
};

}  // namespace vex
