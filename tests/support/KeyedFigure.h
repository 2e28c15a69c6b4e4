// The keyed performer stand-in every end-to-end render starts from, here and in the
// Windows smoke test. Header-only, with no GL and no test framework.
#pragma once

#include <cstdint>
#include <vector>

namespace vextest {

// An opaque, textured ellipse centred at (cx, 0.5) with the given half-axes
// (fractions of the frame), on transparent black, premultiplied; row 0 at the bottom.
inline std::vector<uint8_t> KeyedEllipse(int w, int h, float cx, float halfWidth, float halfHeight) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = ((x + 0.5f) / w - cx) / halfWidth;
      const float dy = ((y + 0.5f) / h - 0.5f) / halfHeight;
      if (dx * dx + dy * dy > 1.0f) continue;
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      const bool light = ((x / 4) + (y / 4)) % 2 == 0;
      p[0] = light ? 230 : 140;
      p[1] = light ? 200 : 100;
      p[2] = light ? 170 : 80;
      p[3] = 255;
    }
  return px;
}

}  // namespace vextest
