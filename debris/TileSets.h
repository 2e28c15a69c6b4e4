// The per-tile piece sets the composite reads: one GL_RGBA32UI texel per screen
// tile of the composite's viewport (96 bits in xyz), drawn by the tile pass. The
// tiles are 16 x 16 output pixels, counted from the viewport and defined in the
// composite's uv, so the host's viewport offset does not matter. Owned by
// DebrisStep; only Release() deletes the GL objects, never the destructor.
#pragma once

#include <glad/gl.h>

namespace vex {

class TileSets {
 public:
  static constexpr int kTilePixels = 16;

  TileSets() = default;
  ~TileSets();
  TileSets(const TileSets&) = delete;
  TileSets& operator=(const TileSets&) = delete;

  // Tiles needed across a viewport extent of `pixels` (at least one).
  static int TilesFor(int pixels);

  // Makes (or remakes, after a viewport change) the texture for a viewport of
  // width x height pixels. False, with nothing allocated, for an empty viewport,
  // one whose tile grid GL cannot hold, or a failed creation.
  bool Ensure(int viewportWidth, int viewportHeight);
  void Release();

  bool Exists() const { return fbo_ != 0; }
  GLuint Framebuffer() const { return fbo_; }
  GLuint Texture() const { return texture_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // One tile's size in the composite's uv, for the viewport last ensured.
  float TileU() const { return tileU_; }
  float TileV() const { return tileV_; }

 private:
  bool Create(int columns, int rows);

  GLuint fbo_ = 0;
  GLuint texture_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  float tileU_ = 1.0f;
  float tileV_ = 1.0f;
};

}  // namespace vex
