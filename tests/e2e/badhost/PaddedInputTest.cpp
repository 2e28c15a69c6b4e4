// Hosts reuse a large texture for a smaller clip: the picture (Width x Height) sits
// in the corner of a hardware texture whose unused part still holds an earlier
// clip's pixels. Nothing of that part may reach the output: the frames must be the
// frames of the same picture with a clean (transparent) margin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/ModuleFixture.h"

namespace {

// Pictures of separate instances are compared, so their animation follows the host's clock.
const bool kDemoClock = (setenv("FX_DEMO_CLOCK", "1", 1), true);

class PaddedInputTest : public e2e::ModuleFixture {
 protected:
  static constexpr int kW = 160;  // the picture, and the host's frame
  static constexpr int kH = 90;
  static constexpr int kHardwareW = 256;
  static constexpr int kHardwareH = 128;
  static constexpr int kFrames = 4;
  PaddedInputTest() : e2e::ModuleFixture(kW, kH) {}

  // Frame f's picture in the corner of a hardware-sized texture, the rest `margin`.
  GLuint PaddedInput(int f, uint8_t margin) {
    const std::vector<uint8_t> picture = e2e::KeyedEllipse(kW, kH, 0.3f + 0.1f * f, 0.22f, 0.4f);
    std::vector<uint8_t> padded(static_cast<size_t>(kHardwareW) * kHardwareH * 4, margin);
    for (int y = 0; y < kH; ++y)
      std::copy_n(&picture[static_cast<size_t>(y) * kW * 4], kW * 4, &padded[static_cast<size_t>(y) * kHardwareW * 4]);
    return vextest::MakeTextureRGBA8(kHardwareW, kHardwareH, padded);
  }

  std::vector<std::vector<uint8_t>> Run(const std::vector<std::pair<const char*, float>>& values, uint8_t margin) {
    Instantiate();
    for (const auto& [name, value] : values) SetParam(name, value);
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f < kFrames; ++f) {
      const GLuint texture = PaddedInput(f, margin);
      ffgl::FFGLTextureStruct record{kW, kH, kHardwareW, kHardwareH, texture};
      ffgl::FFGLTextureStruct* records[1] = {&record};
      ffgl::ProcessOpenGLStruct process{1, records, host_.fbo};
      loader_.SetTime(instance_, f / 30.0);
      BindHost();
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      EXPECT_EQ(loader_.CallPtr(ffgl::FF_PROCESS_OPENGL, &process, instance_).UIntValue, ffgl::FF_SUCCESS);
      EXPECT_EQ(HostStateAfter(), "");
      frames.push_back(host_.ReadRGBA8());
      glDeleteTextures(1, &texture);
    }
    Deinstantiate();
    return frames;
  }
};

TEST_F(PaddedInputTest, StalePixelsAroundThePictureNeverReachTheOutput) {
  struct Look {
    const char* name;
    std::vector<std::pair<const char*, float>> values;
  };
  // The first reads a stabilised copy of the input (and its motion history), the
  // second the input itself in every pass; the third also renders at half size.
  const Look looks[] = {
      {"stabilised, motion reveal", {{"Mode", 2.0f}, {"Motion_Mode", 1.0f}}},
      {"the input itself", {{"Mode", 2.0f}, {"Scope", 0.0f}, {"Edge_Smooth", 0.0f}, {"Motion_Mode", 1.0f}}},
      {"half scale, studio", {{"Mode", 0.0f}, {"Studio_3D", 1.0f}, {"Render_Scale", 3.0f}}},
  };
  for (const Look& look : looks) {
    const auto clean = Run(look.values, 0);
    const auto stale = Run(look.values, 255);  // an earlier, opaque white clip
    ASSERT_EQ(clean.size(), stale.size());
    for (size_t f = 0; f < clean.size(); ++f) {
      int largest = 0;
      long differing = 0;
      for (size_t i = 0; i < clean[f].size(); ++i) {
        const int d = std::abs(clean[f][i] - stale[f][i]);
        largest = std::max(largest, d);
        differing += d > 1;
      }
      EXPECT_LE(largest, 1) << look.name << ", frame " << f << ": " << differing << " channels differ";
    }
  }
}

}  // namespace
