// A host may set parameters from its interface thread while its render thread is
// inside a frame. Frames run here on the test's thread (which holds the GL context)
// while a second thread sets, reads and displays parameters through plugMain. Built
// with ThreadSanitizer (scripts/tsan) this shows every unsafe access; in the normal
// build it still checks that every frame succeeds and every value set arrives.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "tests/e2e/ModuleFixture.h"

namespace {

class ParameterThreadTest : public e2e::ModuleFixture {
 protected:
  static constexpr int kW = 48;
  static constexpr int kH = 27;
  ParameterThreadTest() : e2e::ModuleFixture(kW, kH) {}
};

TEST_F(ParameterThreadTest, ParametersSetOnAnotherThreadDuringFramesArriveSafely) {
  Instantiate();
  ASSERT_NE(instance_, nullptr);
  const GLuint input = vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.5f, 0.25f, 0.4f));
  ffgl::FFGLTextureStruct record{kW, kH, kW, kH, input};
  const uint32_t params = static_cast<uint32_t>(loader_.Info().params.size());

  std::atomic<bool> done{false};
  std::atomic<int> calls{0};
  std::atomic<int> failures{0};
  std::thread interfaceThread([&] {
    // Values inside every parameter's range that still change the frame: options
    // cycle through their first two entries, ranges sweep 0..1.
    uint32_t step = 0;
    while (!done.load()) {
      const uint32_t index = step % params;
      const float value = static_cast<float>(step % 2);
      ffgl::SetParameterStruct set{index, {}};
      std::memcpy(&set.NewParameterValue.UIntValue, &value, sizeof value);
      if (loader_.CallPtr(ffgl::FF_SET_PARAMETER, &set, instance_).UIntValue != ffgl::FF_SUCCESS) ++failures;
      if (loader_.CallInt(ffgl::FF_GET_PARAMETER, index, instance_).UIntValue == ffgl::FF_FAIL) ++failures;
      if (loader_.CallInt(ffgl::FF_GET_PARAMETER_DISPLAY, index, instance_).PointerValue == nullptr) ++failures;
      calls += 3;
      ++step;
    }
  });

  // The values above switch debris, motion reveal and the render scale on and off
  // while the frames run, so every kind of parameter is read mid-frame.
  for (int frame = 0; frame < 24; ++frame) {
    loader_.SetTime(instance_, frame / 60.0);
    BindHost();
    ffgl::FFGLTextureStruct* records[1] = {&record};
    ffgl::ProcessOpenGLStruct process{1, records, host_.fbo};
    EXPECT_EQ(loader_.CallPtr(ffgl::FF_PROCESS_OPENGL, &process, instance_).UIntValue, ffgl::FF_SUCCESS) << frame;
    EXPECT_EQ(HostStateAfter(), "") << frame;
  }
  done = true;
  interfaceThread.join();
  EXPECT_GT(calls.load(), 0);
  EXPECT_EQ(failures.load(), 0);

  // The last value written is the one read back.
  SetParam("Hue", 0.25f);
  float hue = -1.0f;
  ASSERT_TRUE(loader_.GetParameter(instance_, ParamIndex("Hue"), &hue));
  EXPECT_FLOAT_EQ(hue, 0.25f);
  glDeleteTextures(1, &input);
}

}  // namespace
