// The per-tile piece sets the composite reads: one GL_RGBA32UI texel per screen
// tile of the composite's viewport (96 bits in xyz), drawn by the tile pass. The
// tiles are 16 x 16 output pixels, counted from the viewport and defined in the
// composite's uv, so the host's viewport offset does not matter. Owned by
// DebrisStep; only Release() deletes the GL objects, never the destructor.
#pragma once

#include <glad/gl.h>

#include "gl/RenderTarget.h"

namespace vex {

class TileSets {
 public:
  static constexpr int kTilePixels = 16;

  TileSets() = default;
  ~TileSets() = default;
  TileSets(const TileSets&) = delete;
  TileSets& operator=(const TileSets&) = delete;

  // Tiles needed across a viewport extent of `pixels` (at least one).
  static int TilesFor(int pixels);

  // Makes (or remakes, after a viewport change) the texture for a viewport of
  // width x height pixels. False, with nothing allocated, for an empty viewport,
  // one whose tile grid GL cannot hold, or a failed creation.
  bool Ensure(int viewportWidth, int viewportHeight);
  void Release();

  bool Exists() const { return target_.Exists(); }
  GLuint Framebuffer() const { return target_.Framebuffer(); }
  GLuint Texture() const { return target_.Texture(); }
  int Columns() const { return static_cast<int>(target_.Width()); }
  int Rows() const { return static_cast<int>(target_.Height()); }
  // One tile's size in the composite's uv, for the viewport last ensured.
  float TileU() const { return tileU_; }
  float TileV() const { return tileV_; }

 private:
  RenderTarget target_;  // one texel per tile
  float tileU_ = 1.0f;
  float tileV_ = 1.0f;
};

static_assert(ffglkit::kIsNotCopyable<TileSets>);

}  // namespace vex
