#include "framework/BlurKernel.h"

#include <cmath>

namespace vex {

namespace {

// Adds one filtered tap at `offset` texels with weight w to column `blur`. False when
// it reaches beyond the kernel.
bool AddTap(BlurKernel& k, int blur, double offset, double w) {
  const double below = std::floor(offset);
  // Compared before the conversion, which a huge or infinite step would overflow.
  if (!(below >= -kBlurKernelMaxReach && below <= kBlurKernelMaxReach)) return false;
  const double f = offset - below;
  const int m = static_cast<int>(below);
  k.weights[m + kBlurKernelMaxReach][blur] += static_cast<float>(w * (1.0 - f));
  // A tap on a texel centre weighs nothing beyond it.
  if (f == 0.0) return true;
  if (m + 1 > kBlurKernelMaxReach) return false;
  k.weights[m + 1 + kBlurKernelMaxReach][blur] += static_cast<float>(w * f);
  return true;
}

// One blur's taps: `count` either side of the centre, `spacing` units apart, with
// weights exp(-i^2 / spread), normalised.
bool AddBlur(BlurKernel& k, int blur, double step, int count, int spacing, double spread) {
  double total = 0.0;
  for (int i = -count; i <= count; ++i) total += std::exp(-static_cast<double>(i * i) / spread);
  for (int i = -count; i <= count; ++i)
    if (!AddTap(k, blur, static_cast<double>(spacing * i) * step,
                std::exp(-static_cast<double>(i * i) / spread) / total))
      return false;
  return true;
}

}  // namespace

BlurKernel BlurKernelFor(double step) {
  BlurKernel k;
  if (!(step > 0.0) || !AddBlur(k, 0, step, 4, 1, 8.0) || !AddBlur(k, 1, step, 7, 3, 32.0)) return BlurKernel{};
  for (int m = kBlurKernelMaxReach; m > 0; --m) {
    const float* below = k.weights[kBlurKernelMaxReach - m];
    const float* above = k.weights[kBlurKernelMaxReach + m];
    if (below[0] != 0.0f || below[1] != 0.0f || above[0] != 0.0f || above[1] != 0.0f) {
      k.reach = m;
      break;
    }
  }
  return k;
}

int BlurKernelProgramReach(int reach) {
  if (reach <= 0) return 0;
  for (int r : kBlurKernelReaches)
    if (reach <= r) return r;
  return 0;
}

}  // namespace vex
