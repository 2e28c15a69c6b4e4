// When debris runs, and the per-frame values the debris step derives.
#include <gtest/gtest.h>

#include "debris/DebrisStep.h"

namespace {

TEST(DebrisControls, DebrisRunsOnlyWithAMaterialAndAnAmount) {
  const struct {
    int material;
    float amount;
    bool wanted;
  } cases[] = {
      {0, 1.0f, false},     // None, whatever the amount
      {0, 0.35f, false},
      {1, 0.35f, true},     // Auto
      {8, 0.35f, true},
      {8, 0.0f, false},     // Debris 0, whatever the material
      {8, 0.001f, false},
      {8, 0.0011f, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vex::DebrisWanted(c.material, c.amount), c.wanted) << c.material << " " << c.amount;
}

TEST(DebrisControls, SeedStartsAtTheGoldenRatioAndRepeatsEvery9973Frames) {
  EXPECT_FLOAT_EQ(vex::DebrisStep::Seed(1), 1.61803f);
  EXPECT_FLOAT_EQ(vex::DebrisStep::Seed(2), 2.23606f);
  EXPECT_FLOAT_EQ(vex::DebrisStep::Seed(9973), 1.0f);
  EXPECT_EQ(vex::DebrisStep::Seed(9974), vex::DebrisStep::Seed(1));
  EXPECT_EQ(vex::DebrisStep::Seed(5LL * 9973 + 17), vex::DebrisStep::Seed(17));
  // The counter never overflows into a negative seed.
  EXPECT_GE(vex::DebrisStep::Seed(INT64_MAX), 1.0f);
}

TEST(DebrisControls, AspectOfTheRender) {
  EXPECT_FLOAT_EQ(vex::DebrisStep::Aspect(1920, 1080), 1920.0f / 1080.0f);
  EXPECT_FLOAT_EQ(vex::DebrisStep::Aspect(100, 0), 1.7778f);
  EXPECT_FLOAT_EQ(vex::DebrisStep::Aspect(100, -5), 1.7778f);
}

}  // namespace
