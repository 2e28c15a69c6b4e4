// The mask blurs' weights on the field's own texels, for fields much coarser than
// the look's unit (thumbnails and small previews). The blur program takes its taps
// a look's unit apart; where that unit is a small fraction of a field texel, each
// filtered tap is a weighted pair of neighbouring texels and all twenty-four taps
// of a pass land on a few texels. Summing their weights per texel once per frame
// lets the pass fetch each of those texels once. Pure arithmetic, no GL.
#pragma once

namespace vex {

// The farthest texel (either side) a kernel may weigh: the uniform block holds
// 2 * 8 + 1 weights per blur.
constexpr int kBlurKernelMaxReach = 8;
// The kernel programs there are, by the texels they reach on either side: a
// thumbnail's (64 pixels along its long side) and a small preview's (up to 182).
constexpr int kBlurKernelReaches[] = {3, kBlurKernelMaxReach};

// The blurs' taps, a look's unit apart: the soft blur's nine at k = -4..4 with
// weight exp(-k^2 / 8), the wide blur's fifteen at 3k, k = -7..7, with weight
// exp(-k^2 / 32); as the blur program states them.
struct BlurKernel {
  int reach = 0;  // 0: a tap falls beyond kBlurKernelMaxReach texels
  // Normalised weights of texel m along the axis at [m + kBlurKernelMaxReach]:
  // [0] soft, [1] wide, [2] and [3] zero (a std140 vec4 each).
  float weights[2 * kBlurKernelMaxReach + 1][4] = {};
};

// The kernel of a blur whose look's unit spans `step` field texels along its axis
// (the look's texel over the field's, at most 1), weighing each tap between the
// two texels around it as a clamp-to-edge linear read does.
BlurKernel BlurKernelFor(double step);

// The smallest kernel program that holds a kernel of this reach; 0 when none does.
int BlurKernelProgramReach(int reach);

}  // namespace vex
