// One overview picture of a render: a row of evenly spaced frames per clip (the
// input first, then each set of settings), each row under its label, each tile with
// its frame number. Tiles are shown over the background (a checkerboard unless a
// colour is given), so transparency is visible.
#pragma once

#include <string>
#include <vector>

#include "host/Image.h"

namespace vexhost {

class ContactSheet {
 public:
  ContactSheet(int tilesPerRow, int tileWidth, Background background);

  // The frames to show from a clip of frameCount frames: `tiles` evenly spaced ones
  // from the first to the last (all of them when the clip is shorter).
  static std::vector<int> PickFrames(int frameCount, int tiles);
  std::vector<int> PickFrames(int frameCount) const { return PickFrames(frameCount, tilesPerRow_); }

  // A line above the rows saying what the sheet shows.
  void SetTitle(const std::string& title) { title_ = title; }
  void BeginRow(const std::string& label);
  // Adds a premultiplied frame to the current row, scaled to the tile size.
  void AddTile(const Image& premultiplied, const std::string& caption);
  // Composes the sheet and writes it atomically.
  bool Write(const std::string& path, std::string* error) const;
  Image Compose() const;
  int Rows() const { return static_cast<int>(rows_.size()); }

 private:
  struct Tile {
    Image image;
    std::string caption;
  };
  struct Row {
    std::string label;
    std::vector<Tile> tiles;
  };
  int tilesPerRow_;
  int tileWidth_;
  int tileHeight_ = 0;
  Background background_;
  std::string title_;
  std::vector<Row> rows_;
};

}  // namespace vexhost
