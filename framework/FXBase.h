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

namespace vex {

class FXBase : public ffglqs::Effect {
 public:
  FXBase();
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
  int defaultMaterial() const { return defaultMaterial_; }
  bool motionReveal() const { return motionReveal_; }
  bool motionPassEnabled() const { return motionPassEnabled_; }
  bool genericInertia() const { return genericInertia_; }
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
  void SetupEffect(const std::string& effectText, int make3D, int defaultMaterial, int defaultsVariant);

  void AddRange(const std::string& name, float defaultValue, float min, float max);
  void AddOption(const std::string& name, std::vector<std::string> labels, int defaultIndex);

  void AdvanceClock() override;

  FrameClock clock_;
  FXPipelineState state_;
  DebrisStep debris_;
  FrameTimer frameTimer_;

 private:
  int defaultMaterial_ = 0;
  bool motionReveal_ = false;
  bool motionPassEnabled_ = false;
  bool genericInertia_ = false;
  bool make3D_ = false;
};

}  // namespace vex
