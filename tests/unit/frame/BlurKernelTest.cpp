// The mask blurs' weights on the field's texels for thumbnails and small previews,
// against the blur as its program states it: each tap a clamp-to-edge linear read
// a look's unit apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/BlurKernel.h"

namespace {

using vex::BlurKernel;
using vex::kBlurKernelMaxReach;

// A clamp-to-edge linear read of `row` at `x` texels (texel centres at integers).
double LinearRead(const std::vector<double>& row, double x) {
  const int last = static_cast<int>(row.size()) - 1;
  const double below = std::floor(x);
  const double f = x - below;
  const int i = static_cast<int>(below);
  return (1.0 - f) * row[std::clamp(i, 0, last)] + f * row[std::clamp(i + 1, 0, last)];
}

// One blur of the program at texel n: `count` taps either side, `spacing` look
// units apart, weights exp(-i^2 / spread).
double ProgramBlur(const std::vector<double>& row, int n, double step, int count, int spacing, double spread) {
  double sum = 0.0, weights = 0.0;
  for (int i = -count; i <= count; ++i) {
    const double w = std::exp(-static_cast<double>(i * i) / spread);
    sum += w * LinearRead(row, n + spacing * i * step);
    weights += w;
  }
  return sum / weights;
}

double KernelBlur(const std::vector<double>& row, int n, const BlurKernel& k, int blur) {
  const int last = static_cast<int>(row.size()) - 1;
  double sum = 0.0;
  for (int m = -kBlurKernelMaxReach; m <= kBlurKernelMaxReach; ++m)
    sum += k.weights[m + kBlurKernelMaxReach][blur] * row[std::clamp(n + m, 0, last)];
  return sum;
}

// Steps of thumbnails and small previews (the field's long side over the look's 480),
// one whose taps land on texel centres (0.25: every fourth soft tap) and one whose
// wide taps reach the kernel's last texel.
TEST(BlurKernelTest, SumsTheProgramsFilteredTapsPerTexelAlsoAtTheBorders) {
  struct Case {
    double step;
    int reach;
  };
  const Case cases[] = {{16.0 / 480.0, 1}, {64.0 / 480.0, 3},  {0.25, 6},
                        {96.0 / 480.0, 5}, {160.0 / 480.0, 7}, {182.0 / 480.0, 8}};
  std::vector<double> row(40);
  for (size_t i = 0; i < row.size(); ++i)
    row[i] = 0.5 + 0.5 * std::sin(1.3 * static_cast<double>(i)) * (i % 7 == 3 ? -1 : 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const BlurKernel k = vex::BlurKernelFor(c.step);
    EXPECT_EQ(k.reach, c.reach);
    for (int blur = 0; blur < 2; ++blur) {
      double total = 0.0;
      for (const auto& w : k.weights) total += w[blur];
      EXPECT_NEAR(total, 1.0, 1e-6);
    }
    for (const auto& w : k.weights) EXPECT_TRUE(w[2] == 0.0f && w[3] == 0.0f);
    for (int n : {0, 1, 2, 19, 37, 38, 39}) {
      EXPECT_NEAR(KernelBlur(row, n, k, 0), ProgramBlur(row, n, c.step, 4, 1, 8.0), 1e-6) << n;
      EXPECT_NEAR(KernelBlur(row, n, k, 1), ProgramBlur(row, n, c.step, 7, 3, 32.0), 1e-6) << n;
    }
  }
}

// Beyond the kernel's reach (a larger preview, the look's own grid, an absurd step)
// or without a step there is no kernel; the programs come in two reaches.
TEST(BlurKernelTest, NoKernelBeyondItsReachAndTheProgramThatHoldsIt) {
  for (double step : {200.0 / 480.0, 320.0 / 480.0, 1.0, 0.0, -0.1, std::nan(""), 1e300, HUGE_VAL}) {
    SCOPED_TRACE(step);
    const BlurKernel k = vex::BlurKernelFor(step);
    EXPECT_EQ(k.reach, 0);
    for (const auto& w : k.weights) EXPECT_TRUE(w[0] == 0.0f && w[1] == 0.0f);
  }
  struct Case {
    int reach, program;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 3}, Case{3, 3}, Case{4, 8}, Case{8, 8}, Case{9, 0}}) {
    EXPECT_EQ(vex::BlurKernelProgramReach(c.reach), c.program) << c.reach;
  }
}

}  // namespace
