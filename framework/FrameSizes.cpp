/*
 * Implements the frame-size arithmetic declared in FrameSizes.h, for the plan to call each frame.
 * Every result comes from its arguments alone. Host and render sizes go through RoundHalfAway and
 * std::clamp, so zero, negative or huge inputs still give sides of at least 1 or 16. Pixel counts
 * are worked out in double, so a large width times height cannot overflow int.
 */
#include "framework/FrameSizes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vex {

int RoundHalfAway(double x) {
  if (std::isnan(x)) return 0;
  const double r = std::round(x);  // std::round rounds halves away from zero
  // Casting a double outside int's range is undefined, so the bounds are checked on the double
  // before the cast.
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

FrameSize HostSize(uint32_t viewportWidth, uint32_t viewportHeight) {
  auto clampSide = [](uint32_t v) {
    // Clamping before the cast keeps a side above INT_MAX from turning negative, and lifts 0 to 1.
    return static_cast<int>(std::clamp<uint32_t>(v, 1u, static_cast<uint32_t>(std::numeric_limits<int>::max())));
  };
  return {clampSide(viewportWidth), clampSide(viewportHeight)};
}

namespace {

// A field with `longSide` texels along the frame's long side and the frame's aspect
// across, held between kFieldMinSide and the long side; the products in double
// precision, rounded halves away from zero.
FrameSize FieldAlongLongSide(FrameSize host, int longSide) {
  const double w = std::max(1, host.width);
  const double h = std::max(1, host.height);
  // For a 1920x1080 host and longSide 480, 480*1080/1920 = 270 gives {480, 270}. A 1080x1920 host
  // takes the portrait branch and gives {270, 480}.
  if (w >= h) return {longSide, std::clamp(RoundHalfAway(longSide * h / w), kFieldMinSide, longSide)};
  return {std::clamp(RoundHalfAway(longSide * w / h), kFieldMinSide, longSide), longSide};
}

}  // namespace

FieldSizes FieldFor(FrameSize host) {
  const int hostLong = std::max({host.width, host.height, 1});
  FieldSizes sizes;
  sizes.look = FieldAlongLongSide(host, kFieldLongSide);
  // For a 320x240 host, hostLong is 320, so grid is {320, 240} while look stays {480, 360}.
  sizes.grid = FieldAlongLongSide(host, std::clamp(hostLong, kFieldMinSide, kFieldLongSide));
  return sizes;
}

void TexelOf(FrameSize field, float out[2]) {
  out[0] = 1.0f / static_cast<float>(std::max(1, field.width));
  out[1] = 1.0f / static_cast<float>(std::max(1, field.height));
}

FrameSize RenderSize(int frameWidth, int frameHeight, float scale) {
  const float w = static_cast<float>(frameWidth) * scale;
  const float h = static_cast<float>(frameHeight) * scale;
  // For 1920x1080 at scale 0.5 this gives 960x540, well under the budget, so FitPixelCount returns
  // it unchanged.
  return FitPixelCount({std::max(16, RoundHalfAway(w)), std::max(16, RoundHalfAway(h))}, kMaxRenderPixels, 16);
}

bool IsLargeRender(FrameSize render) {
  return static_cast<double>(render.width) * static_cast<double>(render.height) > kLargeRenderPixels;
}

bool IsThumbnailRender(FrameSize render) {
  return static_cast<double>(render.width) * static_cast<double>(render.height) < kInertiaReachMinPixels;
}

int NearWindowReach(FrameSize look, FrameSize field) {
  if (look.width <= 0 || look.height <= 0) return 0;
  // The farthest tap, in texels of the field: two taps of 1.5 of the look's unit.
  const double farthest =
      3.0 * std::max(static_cast<double>(field.width) / look.width, static_cast<double>(field.height) / look.height);
  for (int reach = 1; reach <= kNearWindowMaxReach; ++reach)
    if (farthest < 0.99 * reach) return reach;
  return 0;
}

float InertiaReachRadius(double uv, int texels) {
  // For uv 0.04 and 270 texels: 10.8 + 1.5 = 12.3, ceil gives 13, plus 1 gives 14.
  return static_cast<float>(std::min(std::ceil(uv * texels + 1.5) + 1.0, static_cast<double>(texels)));
}

bool InertiaReachPays(FrameSize field, double aspectYX) {
  if (field.width < 1 || field.height < 1) return false;
  // The disc is 0.04 of the frame's height, so its reach along x is scaled by height/width. For a
  // 480x270 field at aspect 0.5625, each box is 36x36 = 1296, within 0.016*480*270 ≈ 2074, so it
  // pays. A 270x480 portrait field gives 52x52 = 2704 and does not.
  const double boxX = kInertiaReachCell + 2.0 * InertiaReachRadius(0.04 * aspectYX, field.width);
  const double boxY = kInertiaReachCell + 2.0 * InertiaReachRadius(0.04, field.height);
  return boxX * boxY <= kInertiaReachMaxShare * field.width * field.height;
}

FrameSize StabilisationSize(uint32_t hardwareWidth, uint32_t hardwareHeight, float scale, FrameSize render) {
  FrameSize size = HostSize(hardwareWidth, hardwareHeight);
  if (scale < kFullScaleThreshold) {
    // Below full scale the stage never holds more detail per side than the render it feeds.
    size.width = std::min(size.width, render.width);
    size.height = std::min(size.height, render.height);
  }
  const double renderPixels = static_cast<double>(render.width) * static_cast<double>(render.height);
  return FitPixelCount(size, std::max(renderPixels, kStabilisationPixelBudget), 1);
}

FrameSize FitPixelCount(FrameSize size, double maxPixels, int minSide) {
  const double pixels = static_cast<double>(size.width) * static_cast<double>(size.height);
  if (pixels <= maxPixels) return size;
  // Rounded down, so the result never exceeds the budget it was fitted to.
  const double factor = std::sqrt(maxPixels / pixels);
  auto side = [&](int v) { return std::max(minSide, static_cast<int>(std::floor(static_cast<double>(v) * factor))); };
  FrameSize fitted{side(size.width), side(size.height)};
  // A side held at its minimum leaves the rest of the budget to the other one.
  auto rest = [&](int held) { return std::max(minSide, static_cast<int>(std::floor(maxPixels / held))); };
  if (static_cast<double>(fitted.width) * fitted.height > maxPixels) {
    // For 100000x10 with a budget of 1000 and minSide 16, flooring gives 3162x0, raised to 3162x16
    // = 50592 pixels. Width then becomes floor(1000/16) = 62, so 62x16 = 992 pixels.
    if (fitted.height == minSide) fitted.width = rest(fitted.height);
    else if (fitted.width == minSide) fitted.height = rest(fitted.width);
  }
  return fitted;
}

void PictureRect(const float maxUV[2], FrameSize texture, float out[4]) {
  const float halfU = 0.5f / static_cast<float>(std::max(1, texture.width));
  const float halfV = 0.5f / static_cast<float>(std::max(1, texture.height));
  out[0] = halfU;
  out[1] = halfV;
  // A picture one texel wide has its one centre on both sides.
  out[2] = std::max(halfU, maxUV[0] - halfU);
  out[3] = std::max(halfV, maxUV[1] - halfV);
}

void MaxUV(uint32_t width, uint32_t height, uint32_t hardwareWidth, uint32_t hardwareHeight, float out[2]) {
  out[0] = hardwareWidth == 0 ? 1.0f : static_cast<float>(width) / static_cast<float>(hardwareWidth);
  out[1] = hardwareHeight == 0 ? 1.0f : static_cast<float>(height) / static_cast<float>(hardwareHeight);
}

}  // namespace vex
