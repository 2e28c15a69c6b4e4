#include "framework/RenderScale.h"

#include <cmath>

#include "framework/FrameSizes.h"

namespace vex {

namespace {
// Auto keeps the rendered pixel count at that of 3840 x 2160 ...
constexpr double kAutoPixels = 8294400.0;
// ... but only once that saves enough: between 0.92 and 1 the upscale would soften
// the picture for almost no gain, so Auto stays at full size there.
constexpr double kAutoMinSaving = 0.92;
}  // namespace

float RenderScaleFor(bool declared, float value, int frameWidth, int frameHeight) {
  const int k = declared ? RoundHalfAway(value) : 0;
  switch (k) {
    case 1:
      return 1.0f;
    case 2:
      return 0.75f;
    case 3:
      return 0.5f;
    default:
      break;
  }
  const double pixels = static_cast<double>(frameWidth) * static_cast<double>(frameHeight);
  if (!(pixels > 1.0)) return 1.0f;
  const double t = std::sqrt(kAutoPixels / pixels);
  return t < kAutoMinSaving ? static_cast<float>(t) : 1.0f;
}

}  // namespace vex
