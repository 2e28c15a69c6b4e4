// One instance through a long show: a random parameter change every frame, a resize
// every few hundred frames, alternately into 8-bit and float host framebuffers. Every
// output pixel of every frame must be finite, inside [0, 1] and premultiplied
// (r, g, b no larger than a). 48 frames here (the analysis of a portrait frame costs
// about a second on the software rasteriser); scripts/soak runs 10,000.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "tests/e2e/ModuleFixture.h"
#include "tests/e2e/endurance/Endurance.h"

namespace {

struct HostSize {
  int w, h;
};
// Small frames of every shape a host may have: landscape, portrait, strips, square.
constexpr HostSize kSizes[] = {{48, 27}, {64, 12}, {27, 48}, {40, 40}, {10, 60}, {33, 17}};

class SoakTest : public e2e::ModuleFixture {
 protected:
  SoakTest() : e2e::ModuleFixture(kSizes[0].w, kSizes[0].h) {}
};

// Pixels that are not finite, leave [0, 1] or carry more colour than coverage. An
// 8-bit target rounds each channel on its own, so it gets one step of slack.
int BadPixels(const std::vector<float>& px, float slack) {
  int bad = 0;
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    const float a = px[i + 3];
    bool ok = true;
    for (int c = 0; c < 4; ++c) {
      const float v = px[i + c];
      if (!std::isfinite(v) || v < -slack || v > 1.0f + slack) ok = false;
      if (c < 3 && v > a + slack) ok = false;
    }
    if (!ok) ++bad;
  }
  return bad;
}

TEST_F(SoakTest, EveryPixelOfEveryFrameIsFiniteInRangeAndPremultiplied) {
  const int frames = endurance::CountFromEnv("VEX_SOAK_FRAMES", 48);
  const int resizeEvery = std::min(500, std::max(1, frames / 4));
  std::mt19937 rng(99);
  const auto& params = loader_.Info().params;
  std::uniform_int_distribution<size_t> pickParam(0, params.size() - 1);

  vextest::Target input;
  ASSERT_TRUE(input.Create(64, 64));
  const std::vector<uint8_t> figure = e2e::KeyedEllipse(64, 64, 0.5f, 0.25f, 0.4f);
  glBindTexture(GL_TEXTURE_2D, input.texture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, figure.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  ffgl::FFGLTextureStruct record{64, 64, 64, 64, input.texture};

  Instantiate();
  ASSERT_NE(instance_, nullptr);
  SetParam("Material", 1.0f);  // debris from the start; the random changes take it on and off
  int sizeIndex = 0;
  bool floatTarget = false;
  long long badPixels = 0;
  int failedFrames = 0;
  for (int frame = 0; frame < frames; ++frame) {
    if (frame > 0 && frame % resizeEvery == 0) {
      sizeIndex = (sizeIndex + 1) % static_cast<int>(std::size(kSizes));
      floatTarget = !floatTarget;
      const HostSize s = kSizes[sizeIndex];
      host_.Release();
      ASSERT_TRUE(host_.Create(s.w, s.h, floatTarget ? GL_RGBA32F : GL_RGBA8));
      viewport_[2] = s.w;
      viewport_[3] = s.h;
      ASSERT_TRUE(loader_.Resize(instance_, {0, 0, static_cast<uint32_t>(s.w), static_cast<uint32_t>(s.h)}));
    }
    const vexhost::ParamInfo& p = params[pickParam(rng)];
    SetParam(p.name.c_str(), endurance::RandomValue(p, rng));
    loader_.SetTime(instance_, frame / 60.0);
    loader_.SetBeatInfo(instance_, 128.0f, std::fmod(frame / 120.0f, 1.0f));
    BindHost();
    ffgl::FFGLTextureStruct* records[1] = {&record};
    ffgl::ProcessOpenGLStruct process{1, records, host_.fbo};
    if (loader_.CallPtr(ffgl::FF_PROCESS_OPENGL, &process, instance_).UIntValue != ffgl::FF_SUCCESS) ++failedFrames;
    ASSERT_EQ(HostStateAfter(), "") << "frame " << frame;
    const int bad = BadPixels(host_.ReadFloat(), floatTarget ? 1e-5f : 0.5f / 255.0f);
    if (bad) ADD_FAILURE() << "frame " << frame << ": " << bad << " bad pixels after " << p.name;
    badPixels += bad;
    if ((frame + 1) % 500 == 0) std::printf("soak: %d frames, %lld bad pixels so far\n", frame + 1, badPixels);
  }
  std::printf("soak: %d frames, %d failed, %lld bad pixels\n", frames, failedFrames, badPixels);
  EXPECT_EQ(failedFrames, 0);
  EXPECT_EQ(badPixels, 0);
  input.Release();
}

}  // namespace
