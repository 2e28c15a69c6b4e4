#include "gl/RenderTarget.h"

#include <algorithm>

#include "gl/StateCache.h"

namespace vex {

namespace {

// How each format the framework uses is allocated and filtered; anything else would
// need its own entry and is refused rather than guessed.
struct FormatInfo {
  GLenum pixelFormat;
  GLenum pixelType;
  GLint filter;
};

bool FormatFor(GLenum internalFormat, FormatInfo* info) {
  switch (internalFormat) {
    case GL_RGBA8:
      *info = {GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR};
      return true;
    case GL_RGBA16F:
    case GL_RGBA32F:
      *info = {GL_RGBA, GL_FLOAT, GL_LINEAR};
      return true;
    case GL_RG16F:
    case GL_RG32F:
      *info = {GL_RG, GL_FLOAT, GL_LINEAR};
      return true;
    case GL_RGBA32UI:
      // An integer texture is only complete with nearest filtering; it is read with texelFetch.
      *info = {GL_RGBA_INTEGER, GL_UNSIGNED_INT, GL_NEAREST};
      return true;
    default:
      return false;
  }
}

// Whether GL can hold and draw a target of this size: a bigger request is a host
// bug, not a frame to allocate, and is refused before anything is allocated.
bool WithinGLLimits(uint32_t width, uint32_t height) {
  GLint maxTexture = 0;
  GLint maxViewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
  // A limit GL does not report (0) limits nothing.
  for (GLint limit : {maxTexture, std::min(maxViewport[0], maxViewport[1])})
    if (limit > 0 && (width > static_cast<uint32_t>(limit) || height > static_cast<uint32_t>(limit))) return false;
  return true;
}

}  // namespace

bool RenderTarget::Create(uint32_t width, uint32_t height, GLenum internalFormat) {
  // A texture whose framebuffer could not be made in another context still exists.
  if (Exists() || texture_) return false;
  FormatInfo info{};
  if (width == 0 || height == 0 || !FormatFor(internalFormat, &info)) return false;
  if (!WithinGLLimits(width, height)) return false;

  width_ = width;
  height_ = height;
  format_ = internalFormat;
  const ffglkit::ContextId made = ffglkit::CurrentContext();

  GLuint texture = 0;
  glGenTextures(1, &texture);
  texture_ = {texture, made};
  if (!texture_) {
    Release();
    return false;
  }

  // Unit 0's 2D binding ends at 0, as every pass assumes before it binds its inputs.
  ffglkit::StateCache& gl = ffglkit::StateCache::Current();
  gl.EditTexture(texture_.get());
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), static_cast<GLsizei>(width),
               static_cast<GLsizei>(height), 0, info.pixelFormat, info.pixelType, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, info.filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, info.filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl.BindTexture(0, 0);

  fbo_ = {MakeFramebuffer(), made};
  if (!fbo_) {
    Release();
    return false;
  }
  // A new texture holds whatever the driver hands out: on real GPUs, recycled video
  // memory (an earlier clip's pixels). Several passes read their previous frame
  // before they first write it, so every target starts as transparent black.
  gl.BindFramebuffer(fbo_.get());
  ClearBound();
  return true;
}

GLuint RenderTarget::MakeFramebuffer() const {
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  if (fbo == 0) return 0;
  GLenum status = GL_FRAMEBUFFER_UNSUPPORTED;
  ffglkit::StateCache::Current().BindFramebuffer(fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.get(), 0);
  status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return fbo;
  glDeleteFramebuffers(1, &fbo);
  return 0;
}

GLuint RenderTarget::Framebuffer() const {
  if (!texture_) return 0;
  const ffglkit::ContextId here = ffglkit::CurrentContext();
  if (fbo_ && fbo_.owner().context == here.context) return fbo_.get();
  fbo_.Release();  // in its own context, which may not be this one
  fbo_ = {MakeFramebuffer(), here};
  return fbo_.get();
}

void RenderTarget::ClearBound() const {
  ffglkit::StateCache::Current().Viewport(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
  if (format_ == GL_RGBA32UI) {
    // An integer target takes an integer clear value.
    const GLuint zero[4] = {0, 0, 0, 0};
    glClearBufferuiv(GL_COLOR, 0, zero);
    return;
  }
  const GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  glClearBufferfv(GL_COLOR, 0, zero);
}

void RenderTarget::Release() {
  // Each where it can be deleted, which may not be here (see ffglkit::DeleteGLObject).
  fbo_.Release();
  texture_.Release();
  width_ = height_ = 0;
  format_ = 0;
}

void RenderTarget::Clear() {
  const GLuint fbo = Framebuffer();
  if (fbo == 0) return;
  ffglkit::StateCache::Current().BindFramebuffer(fbo);
  ClearBound();
}

}  // namespace vex
