/*
 * Gathers frames into labelled rows and paints them into one opaque RGBA picture. The first tile
 * ever added fixes the tile height from its aspect ratio at the configured tile width. Every later
 * tile is resampled to that same size, so a frame of another aspect is stretched. Compose lays out
 * the optional title, then each row's label above its tiles, shows each tile over the background
 * and stamps its caption in the tile's top-left corner. Write composes the sheet and saves it as a
 * PNG.
 */
#include "host/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "host/BitmapFont.h"
#include "host/PngIo.h"

namespace vexhost {

namespace {
constexpr int kMargin = 10;
constexpr int kGap = 4;
constexpr int kLabelScale = 2;
// The label band is the glyph height at scale 2 (7 × 2 = 14) plus 8 pixels of padding, 22 pixels
// in all.
constexpr int kLabelHeight = kGlyphHeight * kLabelScale + 8;
constexpr uint8_t kSheetGrey = 32;
}  // namespace

// Clamped so a row holds at least one tile and a tile is at least 8 pixels wide.
ContactSheet::ContactSheet(int tilesPerRow, int tileWidth, Background background)
    : tilesPerRow_(std::max(1, tilesPerRow)), tileWidth_(std::max(8, tileWidth)), background_(background) {
  // A sheet is for looking at: without a background, show alpha as a checkerboard.
  if (background_.kind == Background::Kind::None) background_.kind = Background::Kind::Checker;
}

std::vector<int> ContactSheet::PickFrames(int frameCount, int tiles) {
  std::vector<int> picked;
  if (frameCount <= 0 || tiles <= 0) return picked;
  if (frameCount <= tiles) {
    for (int i = 0; i < frameCount; ++i) picked.push_back(i);
    return picked;
  }
  // A single tile shows the last frame; returning here also keeps the division by tiles - 1 below
  // from being a division by zero.
  if (tiles == 1) return {frameCount - 1};
  // Spreads the picks from the first frame to the last inclusive: 100 frames and 4 tiles give
  // round(k × 99 / 3) = 0, 33, 66, 99.
  for (int k = 0; k < tiles; ++k)
    picked.push_back(static_cast<int>(std::lround(static_cast<double>(k) * (frameCount - 1) / (tiles - 1))));
  return picked;
}

void ContactSheet::BeginRow(const std::string& label) { rows_.push_back({label, {}}); }

void ContactSheet::AddTile(const Image& premultiplied, const std::string& caption) {
  if (premultiplied.Empty()) return;
  // A tile added before any BeginRow goes into an unlabelled row.
  if (rows_.empty()) BeginRow("");
  // Set once, from the first tile: a tile width of 160 over a 1920x1080 frame gives round(160 ×
  // 1080 / 1920) = 90.
  if (tileHeight_ == 0)
    tileHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<double>(tileWidth_) * premultiplied.height /
                                                           premultiplied.width)));
  rows_.back().tiles.push_back({Resample(premultiplied, tileWidth_, tileHeight_), caption});
}

Image ContactSheet::Compose() const {
  int columns = 1;
  // The sheet is as wide as the longest row, and at least one column wide even when there are no
  // tiles.
  for (const Row& row : rows_) columns = std::max(columns, static_cast<int>(row.tiles.size()));
  const int tileH = std::max(tileHeight_, 1);
  const int width = kMargin * 2 + columns * tileWidth_ + (columns - 1) * kGap;
  const int rowHeight = kLabelHeight + tileH + kGap * 2;
  const int titleHeight = title_.empty() ? 0 : kLabelHeight + kGap;
  // A sheet with no rows still gets the height of one row.
  const int height = kMargin * 2 + titleHeight + static_cast<int>(std::max<size_t>(rows_.size(), 1)) * rowHeight;
  Image sheet(width, height);
  // The whole sheet starts as opaque grey, so every pixel left undrawn keeps alpha 255.
  for (size_t i = 0; i < sheet.rgba.size(); i += 4) {
    sheet.rgba[i] = sheet.rgba[i + 1] = sheet.rgba[i + 2] = kSheetGrey;
    sheet.rgba[i + 3] = 255;
  }
  int y = kMargin;
  if (!title_.empty()) {
    DrawText(&sheet, kMargin, y + 2, title_, kLabelScale, 255, 210, 90);
    y += titleHeight;
  }
  for (const Row& row : rows_) {
    DrawText(&sheet, kMargin, y + 2, row.label, kLabelScale, 235, 235, 235);
    const int tileY = y + kLabelHeight;
    for (size_t t = 0; t < row.tiles.size(); ++t) {
      const int tileX = kMargin + static_cast<int>(t) * (tileWidth_ + kGap);
      // Only RGB is copied into the sheet, so its alpha stays opaque; both loops stop at the
      // sheet's edge.
      const Image shown = ToViewable(row.tiles[t].image, background_);
      for (int ty = 0; ty < shown.height && tileY + ty < sheet.height; ++ty)
        for (int tx = 0; tx < shown.width && tileX + tx < sheet.width; ++tx) {
          const uint8_t* s = shown.Pixel(tx, ty);
          uint8_t* d = sheet.Pixel(tileX + tx, tileY + ty);
          d[0] = s[0];
          d[1] = s[1];
          d[2] = s[2];
        }
      // Frame number in the tile's corner, light on a dark box so it reads on any frame.
      const std::string& caption = row.tiles[t].caption;
      if (!caption.empty()) {
        // The dark box is the caption's width at scale 1 plus 2 pixels on each side. It is clipped
        // to the tile, so it never covers a neighbouring tile.
        const int w = TextWidth(caption, 1) + 4, h = kGlyphHeight + 4;
        for (int by = 0; by < h && by < shown.height; ++by)
          for (int bx = 0; bx < w && bx < shown.width; ++bx) {
            uint8_t* d = sheet.Pixel(tileX + bx, tileY + by);
            d[0] = d[1] = d[2] = 0;
          }
        DrawText(&sheet, tileX + 2, tileY + 2, caption, 1, 255, 255, 255);
      }
    }
    y += rowHeight;
  }
  return sheet;
}

bool ContactSheet::Write(const std::string& path, std::string* error) const {
  return WritePngAtomic(path, Compose(), error);
}

}  // namespace vexhost
