#include "debris/TileSets.h"

namespace vex {

int TileSets::TilesFor(int pixels) { return pixels <= 0 ? 0 : (pixels + kTilePixels - 1) / kTilePixels; }

bool TileSets::Ensure(int viewportWidth, int viewportHeight) {
  const int columns = TilesFor(viewportWidth);
  const int rows = TilesFor(viewportHeight);
  if (columns <= 0 || rows <= 0) return false;
  if (!(Exists() && columns == Columns() && rows == Rows())) {
    Release();
    // A grid beyond GL's limits is refused by the target before anything is allocated.
    if (!target_.Create(static_cast<uint32_t>(columns), static_cast<uint32_t>(rows), GL_RGBA32UI)) return false;
  }
  // Tile edges fall on every 16th pixel of the viewport; the last tile may hang over.
  tileU_ = static_cast<float>(kTilePixels) / static_cast<float>(viewportWidth);
  tileV_ = static_cast<float>(kTilePixels) / static_cast<float>(viewportHeight);
  return true;
}

void TileSets::Release() { target_.Release(); }

}  // namespace vex
