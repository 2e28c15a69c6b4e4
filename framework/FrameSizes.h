// The sizes a frame works at, derived afresh every frame: the analysis field and the
// unit the look's sizes are measured in, the render size behind the render scale,
// and the size at which the input is stabilised. Pure arithmetic, no GL.
#pragma once

#include <cstdint>

namespace vex {

// The field's long side: the landscape field is 480 texels wide, a portrait one 480
// tall, so turning the frame on its side turns the field with it.
constexpr int kFieldLongSide = 480;
// No side of a field is shorter than this, however thin or small the frame: below
// it the blurs and the body's flow would have too few texels to work with.
constexpr int kFieldMinSide = 16;
// Texels the physics step's flow inputs extend beyond the field on every side: its
// window reaches 2 x 1.5 texels out and a bilinear read one texel further, so its
// reads never reach the flow inputs' own edge, where clamping would set in.
constexpr int kFlowMargin = 4;
// The flow reach's cells: field texels along each side (flowReach.glsl's kCell).
constexpr int kFlowReachCell = 8;
// The inertia reach's cells are this many field texels on a side.
constexpr int kInertiaReachCell = 8;
// Renders above this many pixels low-pass the inertia displacement once per field
// texel instead of once per output pixel.
constexpr double kLargeRenderPixels = 4000000.0;
// Renders below this many pixels (thumbnails, small previews) read the inertia disc
// at every pixel without the inertia reach: the disc over so few pixels costs less
// than the reach's two passes, and skipping it changes no pixel either way.
constexpr double kInertiaReachMinPixels = 10000.0;
// Below this render scale the main pass draws offscreen and is scaled up.
constexpr float kFullScaleThreshold = 0.999f;
// The most pixels an offscreen render target may have: an 8K UHD frame (7680x4320).
// Only a host that claims an absurd viewport gets near it.
constexpr double kMaxRenderPixels = 7680.0 * 4320.0;
// The stabilisation never needs more pixels than the render it feeds or a 4K UHD
// frame, whichever is larger; an input record that claims more is scaled down to it.
constexpr double kStabilisationPixelBudget = 3840.0 * 2160.0;

struct FrameSize {
  int width = 0;
  int height = 0;
  bool operator==(const FrameSize& o) const { return width == o.width && height == o.height; }
  bool operator!=(const FrameSize& o) const { return !(*this == o); }
};

// Nearest 32-bit integer, halves away from zero; saturates instead of overflowing
// (a host may hand us absurd sizes, and NaN becomes 0).
int RoundHalfAway(double x);

// The host's viewport size raised to at least 1 in each direction.
FrameSize HostSize(uint32_t viewportWidth, uint32_t viewportHeight);

// The field a frame of this size is analysed at, and the unit its look is measured
// in. The look's field: 480 texels along the frame's long side and the frame's
// aspect across (at least 16), so a portrait frame gets the landscape field turned
// on its side. The sizes a look states in field texels (blur radii, edge widths,
// the body's flow window) are texels of this field, which keeps them the same
// share of the picture whatever its size or orientation.
//
// The analysed field is the look's field, except on frames with fewer than 480
// pixels along their long side: there it has one texel per pixel (sides at least
// 16), never more texels than the picture it serves, and the look's sizes, still
// stated in the look's field, fall below one texel of it.
struct FieldSizes {
  FrameSize grid;  // the field's targets
  FrameSize look;  // the field the look's sizes are measured in
  bool operator==(const FieldSizes& o) const { return grid == o.grid && look == o.look; }
};
FieldSizes FieldFor(FrameSize host);

// 1 / size per axis in single precision: one texel of a field, in uv.
void TexelOf(FrameSize field, float out[2]);

// (max(16, round(w * s)), max(16, round(h * s))) with the products in single precision;
// above kMaxRenderPixels both sides shrink by one factor until the size fits.
FrameSize RenderSize(int frameWidth, int frameHeight, float scale);

// Render width * height above 4,000,000 (in double precision).
bool IsLargeRender(FrameSize render);
// Render width * height below kInertiaReachMinPixels (in double precision).
bool IsThumbnailRender(FrameSize render);

// The physics window's taps (1.5 of the look's unit apart, two either side of the
// centre) fall between texels on a field coarser than the look's. The fewest texels
// (1 or 2, kNearWindowMaxReach) within which they all lie on a field of this size,
// along both axes, with the farthest tap under 0.99 of that reach to spare the
// rounding of its position: thumbnails (1) and small previews (2), whose look's
// unit is a fraction of a texel. 0: farther.
constexpr int kNearWindowMaxReach = 2;
int NearWindowReach(FrameSize look, FrameSize field);

// The inertia reach's radius along one side of the field: the disc's reach there
// (`uv` of the side) in texels, plus the 1.5 its filtered reads blend in and one for
// the rounding of a pixel's cell, at most the side.
float InertiaReachRadius(double uv, int texels);
// Whether the inertia reach pays for its mark: where the box each cell's reach spans
// (the cell and the radius on both sides) is more than kInertiaReachMaxShare of the
// field, a moving figure leaves it almost nothing to skip (portrait frames, whose
// disc, 0.04 of the frame's height, reaches across a sixth of the field's width),
// and the disc pass draws every pixel instead. aspectYX: the drawn frame's height /
// width.
constexpr double kInertiaReachMaxShare = 0.016;
bool InertiaReachPays(FrameSize field, double aspectYX);

// The input's hardware size (at least 1), capped at the render size when the frame is
// rendered below full scale, and shrunk (keeping its aspect) to the larger of the
// render's pixel count and kStabilisationPixelBudget. A side beyond what GL can hold
// is left as it is for the target's creation to refuse before it allocates.
FrameSize StabilisationSize(uint32_t hardwareWidth, uint32_t hardwareHeight, float scale, FrameSize render);

// The size scaled by one factor so that it has at most maxPixels pixels (each side at
// least minSide); unchanged when it already fits.
FrameSize FitPixelCount(FrameSize size, double maxPixels, int minSide);

// Width / HardwareWidth and Height / HardwareHeight; a zero hardware size (a broken
// record) counts as the visible size, so nothing divides by zero.
void MaxUV(uint32_t width, uint32_t height, uint32_t hardwareWidth, uint32_t hardwareHeight, float out[2]);

// The centres of the picture's outermost texels in a texture of the given size whose
// picture covers maxUV of it: (min u, min v, max u, max v), half a texel in from the
// picture's edges. A read clamped to it blends no texel outside the picture.
void PictureRect(const float maxUV[2], FrameSize texture, float out[4]);

}  // namespace vex
