// One framebuffer that draws into the textures of several render targets at once
// (colour attachment i = the i-th target, draw buffer i = attachment i), for a
// program with several outputs. It owns the framebuffer only: the textures stay
// the targets', which must outlive it. Move-only; only Release() deletes it. Like a
// RenderTarget's, the framebuffer is remade in each context of the group it is used in.
#pragma once

#include <glad/gl.h>

#include <cstdint>
#include <initializer_list>

#include "gl/ContextIdentity.h"
#include "gl/RenderTarget.h"
#include "gl/StencilBuffer.h"

namespace vex {

class MultiTargetFramebuffer {
 public:
  static constexpr int kMaxAttachments = 4;  // GL 4.1 guarantees at least 8

  // Attaches the targets in order. Fails, changing nothing, when the framebuffer
  // already exists; fails and leaves nothing when a target is missing, the sizes
  // differ, there are more than kMaxAttachments, or GL finds the framebuffer
  // incomplete. With `stencil`, that buffer (of the targets' size) is the
  // framebuffer's depth-stencil attachment. Binds through the host call's state
  // cache; the host's draw buffers are never touched.
  bool Create(std::initializer_list<const RenderTarget*> targets, const StencilBuffer* stencil = nullptr);
  void Release();
  bool Exists() const { return static_cast<bool>(fbo_); }
  // The framebuffer in the current context (made here first when needed); 0 on failure.
  GLuint Framebuffer() const;
  // 0 without a framebuffer (never made, released or moved from).
  uint32_t Width() const { return fbo_ ? width_ : 0; }
  uint32_t Height() const { return fbo_ ? height_ : 0; }
  int Attachments() const { return fbo_ ? attachments_ : 0; }
  bool HasStencil() const { return fbo_ && stencil_ != 0; }

 private:
  GLuint MakeFramebuffer() const;

  uint32_t width_ = 0;
  uint32_t height_ = 0;
  int attachments_ = 0;
  GLuint textures_[kMaxAttachments] = {};
  GLuint stencil_ = 0;                                            // the stencil buffer's renderbuffer, or 0
  mutable ffglkit::GLHandle<ffglkit::GLKind::kFramebuffer> fbo_;  // of the context last drawn in
};
static_assert(ffglkit::kIsGLOwner<MultiTargetFramebuffer>);

}  // namespace vex
