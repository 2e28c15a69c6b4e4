#include "debris/TileSets.h"

#include "ffgl/GLOwner.h"
#include "ffgl/PassBindings.h"

namespace vex {

TileSets::~TileSets() { VEX_ASSERT_RELEASED(fbo_ == 0 && texture_ == 0); }

int TileSets::TilesFor(int pixels) { return pixels <= 0 ? 0 : (pixels + kTilePixels - 1) / kTilePixels; }

bool TileSets::Ensure(int viewportWidth, int viewportHeight) {
  const int columns = TilesFor(viewportWidth);
  const int rows = TilesFor(viewportHeight);
  if (columns <= 0 || rows <= 0) return false;
  if (!(Exists() && columns == columns_ && rows == rows_)) {
    Release();
    if (!Create(columns, rows)) return false;
  }
  // Tile edges fall on every 16th pixel of the viewport; the last tile may hang over.
  tileU_ = static_cast<float>(kTilePixels) / static_cast<float>(viewportWidth);
  tileV_ = static_cast<float>(kTilePixels) / static_cast<float>(viewportHeight);
  return true;
}

bool TileSets::Create(int columns, int rows) {
  // The viewport is bounded by the framework already; a grid beyond the texture
  // limit would be a host's bug and is refused before allocating.
  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  if (maxTexture > 0 && (columns > maxTexture || rows > maxTexture)) return false;

  glGenFramebuffers(1, &fbo_);
  glGenTextures(1, &texture_);
  if (fbo_ == 0 || texture_ == 0) {
    Release();
    return false;
  }
  // An integer texture is only complete with nearest filtering; the composite reads
  // it with texelFetch.
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, columns, rows, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);

  GLenum status = GL_FRAMEBUFFER_UNSUPPORTED;
  {
    const ffglkit::ScopedTargetState backup;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  }
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    return false;
  }
  columns_ = columns;
  rows_ = rows;
  return true;
}

void TileSets::Release() {
  if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  fbo_ = texture_ = 0;
  columns_ = rows_ = 0;
}

}  // namespace vex
