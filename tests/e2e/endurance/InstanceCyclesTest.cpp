// Instances created and destroyed over and over, as a VJ adds and removes the effect
// all night: each cycle instantiates at a random size, renders a few frames with the
// scaled route, motion reveal and a debris material on and random parameters, and
// de-instantiates. Afterwards no GL object of any kind may be left and resident
// memory must be flat after the warm-up. 100 cycles here; scripts/cycles runs 1,000.
//
// As in a real show, another instance of the effect stays alive throughout (on
// another layer): it holds the shared programs, so a cycle costs its frames rather
// than a compile of every program. Its objects are counted in both totals; once it
// goes too, nothing at all may be left.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "tests/e2e/ModuleFixture.h"
#include "tests/e2e/endurance/Endurance.h"

namespace {

class InstanceCyclesTest : public e2e::ModuleFixture {
 protected:
  static constexpr int kHostW = 48;
  static constexpr int kHostH = 48;
  InstanceCyclesTest() : e2e::ModuleFixture(kHostW, kHostH) {}

  // The long-lived instance, after frames that compiled every lazily made program.
  ffgl::FFInstanceID RunAnchor(ffgl::FFGLTextureStruct& record) {
    BindHost();
    std::string error;
    ffgl::FFInstanceID anchor = loader_.Instantiate({0, 0, kHostW, 16}, &error);
    if (!anchor) return nullptr;
    auto set = [&](const char* name, float v) { loader_.SetParameter(anchor, ParamIndex(name), v); };
    set("Motion_Mode", 1.0f);
    set("Render_Scale", 3.0f);
    for (float material : {0.0f, 1.0f}) {
      set("Material", material);
      BindHost();
      ffgl::FFGLTextureStruct* records[1] = {&record};
      ffgl::ProcessOpenGLStruct process{1, records, host_.fbo};
      if (loader_.CallPtr(ffgl::FF_PROCESS_OPENGL, &process, anchor).UIntValue != ffgl::FF_SUCCESS) return nullptr;
    }
    return anchor;
  }
};

TEST_F(InstanceCyclesTest, CyclesLeaveNoGLObjectAndFlatMemory) {
  const int cycles = endurance::CountFromEnv("VEX_CYCLES", 100);
  const int warmUp = std::max(5, cycles / 10);
  std::mt19937 rng(1234);
  const GLuint input = vextest::MakeTextureRGBA8(kHostW, kHostH, e2e::KeyedEllipse(kHostW, kHostH, 0.5f, 0.25f, 0.4f));
  ffgl::FFGLTextureStruct record{kHostW, kHostH, kHostW, kHostH, input};
  const auto& params = loader_.Info().params;
  const vextest::GLObjectCounts empty = endurance::CountAllLiveObjects();
  const ffgl::FFInstanceID anchor = RunAnchor(record);
  ASSERT_NE(anchor, nullptr);
  const vextest::GLObjectCounts before = endurance::CountAllLiveObjects();
  double residentAfterWarmUp = 0.0;
  // Strips much wider than tall, so the analysis field (480 wide, the host's aspect)
  // stays a few dozen texels high and a hundred cycles fit in the suite.
  std::uniform_int_distribution<int> width(32, kHostW);
  std::uniform_int_distribution<int> height(2, 12);
  std::uniform_int_distribution<int> material(1, 11);

  for (int cycle = 0; cycle < cycles; ++cycle) {
    SCOPED_TRACE(cycle);
    const int w = width(rng), h = height(rng);
    BindHost();
    std::string error;
    instance_ = loader_.Instantiate({0, 0, static_cast<uint32_t>(w), static_cast<uint32_t>(h)}, &error);
    ASSERT_NE(instance_, nullptr) << error;
    for (const vexhost::ParamInfo& p : params) SetParam(p.name.c_str(), endurance::RandomValue(p, rng));
    SetParam("Render_Scale", cycle % 2 ? 3.0f : 2.0f);
    SetParam("Motion_Mode", 1.0f);
    SetParam("Motion", 1.0f);
    SetParam("Debris", 0.8f);
    // Every third cycle draws through the scaled route alone, the others with debris.
    SetParam("Material", cycle % 3 == 0 ? 0.0f : static_cast<float>(material(rng)));
    for (int frame = 0; frame < 3; ++frame) {
      loader_.SetTime(instance_, frame / 30.0);
      BindHost();
      glViewport(0, 0, w, h);
      const GLint vp[4] = {0, 0, w, h};
      ffgl::FFGLTextureStruct* records[1] = {&record};
      ffgl::ProcessOpenGLStruct process{1, records, host_.fbo};
      ASSERT_EQ(loader_.CallPtr(ffgl::FF_PROCESS_OPENGL, &process, instance_).UIntValue, ffgl::FF_SUCCESS);
      ASSERT_EQ(vextest::CheckHostState(host_.fbo, vp), "");
    }
    Deinstantiate();
    if (cycle + 1 == warmUp) residentAfterWarmUp = endurance::ResidentMegabytes();
  }

  const vextest::GLObjectCounts after = endurance::CountAllLiveObjects();
  const double resident = endurance::ResidentMegabytes();
  std::printf("cycles: %d, GL objects before: %s; after: %s; resident memory after warm-up %.1f MB, at the end %.1f MB\n",
              cycles, endurance::Describe(before).c_str(), endurance::Describe(after).c_str(), residentAfterWarmUp,
              resident);
  EXPECT_EQ(endurance::Describe(after), endurance::Describe(before));
  // Memory may wobble with the allocator, but must not grow with the cycles.
  EXPECT_LT(resident - residentAfterWarmUp, 24.0) << "resident memory grows with the cycles";
  BindHost();
  EXPECT_TRUE(loader_.Deinstantiate(anchor));
  EXPECT_EQ(endurance::Describe(endurance::CountAllLiveObjects()), endurance::Describe(empty));
  glDeleteTextures(1, &input);
}

}  // namespace
