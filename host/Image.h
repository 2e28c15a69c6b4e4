// An 8-bit RGBA picture in memory, top row first, and the conversions between the
// straight alpha of files and pipes and the premultiplied alpha that FFGL frames use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexhost {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, row 0 at the top

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  bool Empty() const { return width <= 0 || height <= 0; }
  uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* Pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// What a premultiplied frame is put over for viewing: nothing (keep its alpha), a
// grey checkerboard that shows the alpha, or one opaque colour.
struct Background {
  enum class Kind { None, Checker, Colour };
  Kind kind = Kind::None;
  uint8_t r = 0, g = 0, b = 0;
};

// Straight to premultiplied, rounding to nearest.
Image Premultiply(const Image& straight);
// Premultiplied to straight. Colour above alpha (not a valid premultiplied value)
// saturates instead of wrapping; alpha 0 gives transparent black.
Image Unpremultiply(const Image& premultiplied);
// The picture as it should be stored or shown: straight alpha for Kind::None,
// otherwise an opaque picture of the frame composited over the background.
Image ToViewable(const Image& premultiplied, const Background& background);
// Mirrors the rows: GL's row 0 is the bottom one, files start at the top.
void FlipRows(Image* image);
// Area-averaging downscale (or nearest upscale) of a premultiplied picture.
Image Resample(const Image& premultiplied, int width, int height);

}  // namespace vexhost
