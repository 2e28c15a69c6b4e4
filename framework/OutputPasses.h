// The passes after the analysis, each with only what it reads and writes: the
// effect's main program with every analysis result bound, the scaled route's copy up
// to the host, and the debris step.
#pragma once

#include <glad/gl.h>

#include <array>

#include "debris/DebrisStep.h"
#include "gl/FullScreenQuad.h"
#include "gl/Shader.h"
#include "framework/FramePlan.h"
#include "framework/MainPassUnits.h"
#include "gl/RenderTarget.h"

namespace vex {

// What a derived effect may do right around its main draw (FXBase's hooks).
class MainDrawHooks {
 public:
  virtual void BeforeMainDraw() {}
  virtual void AfterMainDraw() {}

 protected:
  ~MainDrawHooks() = default;
};

// The main program, drawn into the offscreen target the route chose (cleared
// first) or into the host's framebuffer at its viewport, reading the textures of
// kMainSamplerUnits (0 for a sampler the frame leaves unbound).
struct MainPassIO {
  ffglkit::Shader& program;  // the main or the lean one, as the plan chose
  RenderTarget* offscreen;   // null: the framebuffer bound when the frame came in
  std::array<GLuint, static_cast<size_t>(MainSampler::kCount)> textures;
  MainDrawHooks& hooks;
};
void RunMainPass(const MainPlan& plan, const MainPassIO& io, const ffglkit::FullScreenQuad& quad);

// The scaled picture, filtered up over the host's frame viewport.
void RunScaledCopy(const ScalePlan& plan, ffglkit::Shader& program, GLuint scaled, const ffglkit::FullScreenQuad& quad);

// The analysis fields the pieces read; the step draws into the framebuffer bound
// when the frame came in.
struct DebrisIO {
  DebrisStep& step;
  GLuint physics;
  GLuint field;
  GLuint motion;  // 0 when the plan reads no motion field
};
void RunDebris(const DebrisPlan& plan, const DebrisIO& io, const ffglkit::FullScreenQuad& quad);

}  // namespace vex
