// One framebuffer with one 2D colour texture (RGBA8, RGBA16F, RGBA32F, RG16F or RG32F with linear
// filtering; RGBA32UI with nearest; clamp to edge). Owns its GL objects alone (move-only); only Release()
// deletes them, never a destructor.
//
// The texture is shared by every context of the share group it was made in; a
// framebuffer is not. A target used in another context of the group than the one
// that made its framebuffer makes a new one there (Framebuffer()), and the old one is
// deleted in its own context (ffglkit::DeleteGLObject).
#pragma once

#include <glad/gl.h>

#include <cstdint>

#include "gl/ContextIdentity.h"
#include "gl/GLOwner.h"

namespace vex {

class RenderTarget {
 public:
  // Fails, changing nothing, when the target already exists. Binds through the host
  // call's state cache (the call's end restores the host's bindings); leaves unit
  // 0's 2D binding at 0.
  bool Create(uint32_t width, uint32_t height, GLenum internalFormat);
  void Release();
  bool Exists() const { return static_cast<bool>(fbo_); }
  // The framebuffer in the current context, made here first when the target was last
  // drawn into in another context of its group; 0 when that fails (draw nothing then).
  GLuint Framebuffer() const;
  GLuint Texture() const { return texture_.get(); }
  // 0 for a target with no texture (never made, released or moved from).
  uint32_t Width() const { return texture_ ? width_ : 0; }
  uint32_t Height() const { return texture_ ? height_ : 0; }
  GLenum Format() const { return texture_ ? format_ : 0; }
  // Clears to (0,0,0,0), binding and setting the viewport through the state cache;
  // the clear colour stays. A new target starts cleared.
  void Clear();

 private:
  // Clears the target's framebuffer, which must be bound for drawing; the clear
  // colour stays as it was.
  void ClearBound() const;
  // A framebuffer of the current context around the texture; 0 when it is not complete.
  GLuint MakeFramebuffer() const;

  uint32_t width_ = 0;
  uint32_t height_ = 0;
  GLenum format_ = 0;
  // The framebuffer of the context the target was last drawn in; the texture, with
  // the context (and group) it was made in.
  mutable ffglkit::GLHandle<ffglkit::GLKind::kFramebuffer> fbo_;
  ffglkit::GLHandle<ffglkit::GLKind::kTexture> texture_;
};
static_assert(ffglkit::kIsGLOwner<RenderTarget>);

// Two targets of equal size and format plus the index of the newest copy.
struct TargetPair {
  RenderTarget copy[2];
  int current = 0;
  RenderTarget& Current() { return copy[current]; }
  RenderTarget& Other() { return copy[1 - current]; }
  void Flip() { current = 1 - current; }
  bool Exists() const { return copy[0].Exists() && copy[1].Exists(); }
  void Release() {
    copy[0].Release();
    copy[1].Release();
  }
};

}  // namespace vex
