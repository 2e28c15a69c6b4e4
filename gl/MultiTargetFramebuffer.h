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

namespace vex {

class MultiTargetFramebuffer {
 public:
  static constexpr int kMaxAttachments = 4;  // GL 4.1 guarantees at least 8

  MultiTargetFramebuffer() = default;
  ~MultiTargetFramebuffer();
  MultiTargetFramebuffer(const MultiTargetFramebuffer&) = delete;
  MultiTargetFramebuffer& operator=(const MultiTargetFramebuffer&) = delete;
  MultiTargetFramebuffer(MultiTargetFramebuffer&& other) noexcept;
  MultiTargetFramebuffer& operator=(MultiTargetFramebuffer&& other) noexcept;

  // Attaches the targets in order. Fails, changing nothing, when the framebuffer
  // already exists; fails and leaves nothing when a target is missing, the sizes
  // differ, there are more than kMaxAttachments, or GL finds the framebuffer
  // incomplete. Binds through the host call's state cache; the host's draw buffers
  // are never touched.
  bool Create(std::initializer_list<const RenderTarget*> targets);
  void Release();
  bool Exists() const { return fbo_ != 0; }
  // The framebuffer in the current context (made here first when needed); 0 on failure.
  GLuint Framebuffer() const;
  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  int Attachments() const { return attachments_; }

 private:
  GLuint MakeFramebuffer() const;

  uint32_t width_ = 0;
  uint32_t height_ = 0;
  int attachments_ = 0;
  GLuint textures_[kMaxAttachments] = {};
  mutable GLuint fbo_ = 0;
  mutable uint64_t fboContext_ = 0;
  ffglkit::ContextId made_;
};

}  // namespace vex
