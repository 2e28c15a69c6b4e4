// What the debris step costs per frame, apart from the rest of the plugin: the
// update, the atlas, the tile pass and the composite over a look with a standing
// figure, at 1920x1080, for one material at a time, after a warm-up that fills
// the pool with pieces shed from the figure. The frames are deterministic, so two
// builds run the same scenes.
//
// llvmpipe rasterises on the benchmark's own thread (LP_NUM_THREADS=0, set before
// the context is made): the CPU column is then the work itself, which stays steady
// on a shared machine where the wall time does not.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "debris/DebrisStep.h"
#include "debris/MaterialTable.h"
#include "gl/FullScreenQuad.h"
#include "gl/HostGLState.h"
#include "host/EglContext.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFieldWidth = 480;
constexpr int kFieldHeight = 270;
constexpr int kWarmupFrames = 90;
constexpr int kTimedFrames = 30;

// A figure standing in the middle of the frame, as the analysis fields see it.
struct Figure {
  static float Inside(float u, float v) {
    const float du = (u - 0.5f) / 0.12f, dv = (v - 0.45f) / 0.35f;
    return std::sqrt(du * du + dv * dv);
  }
  static std::vector<float> Field() {
    return Texels([](float u, float v, float* t) {
      const float r = Inside(u, v);
      t[0] = r < 1.0f ? 1.0f : 0.0f;   // mask
      t[1] = std::exp(-2.0f * r * r);  // small blur
      t[2] = std::exp(-0.7f * r * r);  // large blur
      t[3] = 0.0f;
    });
  }
  static std::vector<float> Physics() {
    return Texels([](float u, float v, float* t) {
      const float r = Inside(u, v);
      const float w = r < 1.3f ? 1.0f : 0.0f;
      t[0] = w * 0.4f * (v - 0.45f);  // the figure sways round its middle
      t[1] = w * 0.3f;
      t[2] = t[3] = 0.0f;
    });
  }
  static std::vector<float> Motion() {
    return Texels([](float u, float v, float* t) {
      t[0] = Inside(u, v) < 1.2f ? 1.0f : 0.0f;
      t[1] = t[2] = t[3] = 0.0f;
    });
  }
  template <typename Fn>
  static std::vector<float> Texels(Fn fn) {
    std::vector<float> texels(static_cast<size_t>(kFieldWidth) * kFieldHeight * 4);
    for (int y = 0; y < kFieldHeight; ++y)
      for (int x = 0; x < kFieldWidth; ++x)
        fn((x + 0.5f) / kFieldWidth, (y + 0.5f) / kFieldHeight,
           &texels[(static_cast<size_t>(y) * kFieldWidth + x) * 4]);
    return texels;
  }
};

GLuint FloatTexture(const std::vector<float>& texels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kFieldWidth, kFieldHeight, 0, GL_RGBA, GL_FLOAT, texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

// The context, the analysis fields and the host's framebuffer, made once.
class Bed {
 public:
  bool Make() {
    setenv("LP_NUM_THREADS", "0", 1);
    std::string error;
    if (!context_.Create(&error)) {
      std::fprintf(stderr, "no headless GL context: %s\n", error.c_str());
      return false;
    }
    field_ = FloatTexture(Figure::Field());
    phys_ = FloatTexture(Figure::Physics());
    motion_ = FloatTexture(Figure::Motion());
    glGenTextures(1, &hostTexture_);
    glBindTexture(GL_TEXTURE_2D, hostTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &hostFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, hostFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, hostTexture_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return quad_.Initialise();
  }

  vex::DebrisInputs Inputs(int material) const {
    vex::DebrisInputs in;
    in.physTexture = phys_;
    in.fieldTexture = field_;
    in.motionTexture = motion_;
    in.renderWidth = kWidth;
    in.renderHeight = kHeight;
    in.stepTime = 1.0f / 30.0f;
    in.material = material;
    in.amount = 1.0f;
    in.frameViewport[2] = kWidth;
    in.frameViewport[3] = kHeight;
    return in;
  }

  // One host frame: the look (the figure, opaque, on nothing) and the debris over it.
  void Frame(vex::DebrisStep& step, const vex::DebrisInputs& in) {
    glBindFramebuffer(GL_FRAMEBUFFER, hostFbo_);
    glViewport(0, 0, kWidth, kHeight);
    {
      const ffglkit::HostGLState call;
      if (!step.Prepare(in.renderWidth, in.renderHeight)) return;
      DrawLook(step.EffectTarget());
      step.Run(in, quad_);
    }
    glFinish();
  }

  void Release() {
    quad_.Release();
    glDeleteTextures(1, &field_);
    glDeleteTextures(1, &phys_);
    glDeleteTextures(1, &motion_);
    glDeleteTextures(1, &hostTexture_);
    glDeleteFramebuffers(1, &hostFbo_);
  }

 private:
  static void DrawLook(vex::RenderTarget* target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(kWidth * 38 / 100, kHeight * 10 / 100, kWidth * 24 / 100, kHeight * 70 / 100);
    glClearColor(0.6f, 0.45f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
  }

  vexhost::EglContext context_;
  ffglkit::FullScreenQuad quad_;
  GLuint field_ = 0, phys_ = 0, motion_ = 0, hostTexture_ = 0, hostFbo_ = 0;
};

Bed* TheBed() {
  static Bed* bed = [] {
    Bed* b = new Bed;
    return b->Make() ? b : nullptr;
  }();
  return bed;
}

void BM_DebrisFrame(benchmark::State& state) {
  Bed* bed = TheBed();
  if (bed == nullptr) {
    state.SkipWithError("no headless GL context");
    return;
  }
  const int material = vex::kFirstMaterialOption + static_cast<int>(state.range(0));
  const vex::DebrisInputs in = bed->Inputs(material);
  vex::DebrisStep step;
  for (int k = 0; k < kWarmupFrames; ++k) bed->Frame(step, in);
  for (auto _ : state) bed->Frame(step, in);
  state.SetLabel(vex::kMaterials[state.range(0)].label);
  step.Release();
}
BENCHMARK(BM_DebrisFrame)
    ->Arg(static_cast<int>(vex::MaterialKind::kFragment))
    ->Arg(static_cast<int>(vex::MaterialKind::kGasFire))
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
