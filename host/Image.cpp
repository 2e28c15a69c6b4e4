#include "host/Image.h"

#include <algorithm>
#include <cstring>

namespace vexhost {

namespace {
inline uint8_t MulDiv255(unsigned c, unsigned a) { return static_cast<uint8_t>((c * a + 127) / 255); }

// Both conversions for every (colour, alpha) pair, computed once: a frame of video
// is millions of channels, and table lookups keep the host's share of a frame small.
struct AlphaTables {
  uint8_t premultiply[256][256];
  uint8_t unpremultiply[256][256];
  AlphaTables() {
    for (unsigned a = 0; a < 256; ++a)
      for (unsigned c = 0; c < 256; ++c) {
        premultiply[a][c] = MulDiv255(c, a);
        // Colour above alpha is not a valid premultiplied value: saturate instead of wrapping.
        unpremultiply[a][c] = a == 0 ? 0 : static_cast<uint8_t>(std::min((c * 255u + a / 2) / a, 255u));
      }
  }
};
const AlphaTables& Tables() {
  static const AlphaTables tables;
  return tables;
}

// The checkerboard's grey for a pixel: 8-pixel squares, light and dark, as image
// editors show transparency.
inline uint8_t CheckerGrey(int x, int y) { return (((x >> 3) ^ (y >> 3)) & 1) ? 153 : 204; }
}  // namespace

Image Premultiply(const Image& straight) {
  Image out = straight;
  const AlphaTables& t = Tables();
  uint8_t* p = out.rgba.data();
  const size_t n = out.rgba.size() / 4;
  for (size_t i = 0; i < n; ++i, p += 4) {
    const uint8_t* row = t.premultiply[p[3]];
    p[0] = row[p[0]];
    p[1] = row[p[1]];
    p[2] = row[p[2]];
  }
  return out;
}

Image Unpremultiply(const Image& premultiplied) {
  Image out = premultiplied;
  const AlphaTables& t = Tables();
  uint8_t* p = out.rgba.data();
  const size_t n = out.rgba.size() / 4;
  for (size_t i = 0; i < n; ++i, p += 4) {
    const uint8_t* row = t.unpremultiply[p[3]];
    p[0] = row[p[0]];
    p[1] = row[p[1]];
    p[2] = row[p[2]];
  }
  return out;
}

Image ToViewable(const Image& premultiplied, const Background& background) {
  if (background.kind == Background::Kind::None) return Unpremultiply(premultiplied);
  Image out = premultiplied;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      uint8_t* p = out.Pixel(x, y);
      uint8_t bg[3] = {background.r, background.g, background.b};
      if (background.kind == Background::Kind::Checker) bg[0] = bg[1] = bg[2] = CheckerGrey(x, y);
      const unsigned inv = 255u - p[3];
      for (int c = 0; c < 3; ++c) {
        // Premultiplied "over": colour + background * (1 - alpha); saturate in case
        // the frame carries colour above its alpha.
        const unsigned v = p[c] + MulDiv255(bg[c], inv);
        p[c] = static_cast<uint8_t>(std::min(v, 255u));
      }
      p[3] = 255;
    }
  }
  return out;
}

void FlipRows(Image* image) {
  const size_t stride = static_cast<size_t>(image->width) * 4;
  std::vector<uint8_t> row(stride);
  for (int y = 0; y < image->height / 2; ++y) {
    uint8_t* a = image->rgba.data() + y * stride;
    uint8_t* b = image->rgba.data() + (image->height - 1 - y) * stride;
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
}

Image Resample(const Image& src, int width, int height) {
  Image out(width, height);
  if (src.Empty() || width <= 0 || height <= 0) return out;
  for (int y = 0; y < height; ++y) {
    const int y0 = static_cast<int>(static_cast<long long>(y) * src.height / height);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * src.height / height));
    for (int x = 0; x < width; ++x) {
      const int x0 = static_cast<int>(static_cast<long long>(x) * src.width / width);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * src.width / width));
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const uint8_t* p = src.Pixel(sx, sy);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      uint8_t* d = out.Pixel(x, y);
      for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace vexhost
