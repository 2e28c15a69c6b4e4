// A stencil buffer for a framebuffer (a DEPTH24_STENCIL8 renderbuffer: the one
// stencil format every GL 4.1 driver must render to), attached by the framebuffers
// that mask a pass by region. Like a texture it is shared by the contexts of its
// group. Move-only; only Release() deletes it, never a destructor.
#pragma once

#include <glad/gl.h>

#include <cstdint>

#include "gl/ContextIdentity.h"
#include "gl/GLOwner.h"

namespace vex {

class StencilBuffer {
 public:
  // Fails, changing nothing, when the buffer already exists or the size is 0. Leaves
  // the renderbuffer binding as it found it.
  bool Create(uint32_t width, uint32_t height);
  void Release();
  bool Exists() const { return static_cast<bool>(renderbuffer_); }
  GLuint Renderbuffer() const { return renderbuffer_.get(); }
  uint32_t Width() const { return renderbuffer_ ? width_ : 0; }
  uint32_t Height() const { return renderbuffer_ ? height_ : 0; }

 private:
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  ffglkit::GLHandle<ffglkit::GLKind::kRenderbuffer> renderbuffer_;
};
static_assert(ffglkit::kIsGLOwner<StencilBuffer>);

}  // namespace vex
