#include "gl/MultiTargetFramebuffer.h"

#include <utility>

#include "ffgl/GLOwner.h"
#include "ffgl/PassBindings.h"

namespace vex {

bool MultiTargetFramebuffer::Create(std::initializer_list<const RenderTarget*> targets) {
  if (Exists()) return false;
  const int count = static_cast<int>(targets.size());
  if (count == 0 || count > kMaxAttachments) return false;
  const RenderTarget* first = *targets.begin();
  for (const RenderTarget* t : targets) {
    if (t == nullptr || !t->Exists() || t->Width() != first->Width() || t->Height() != first->Height()) return false;
  }

  glGenFramebuffers(1, &fbo_);
  if (fbo_ == 0) return false;
  width_ = first->Width();
  height_ = first->Height();
  attachments_ = count;

  GLenum status = GL_FRAMEBUFFER_UNSUPPORTED;
  {
    // The draw buffers are state of this framebuffer, set once here while it is
    // bound: the host's framebuffer and its draw buffers are never touched.
    const ffglkit::ScopedTargetState backup;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    GLenum buffers[kMaxAttachments] = {};
    int i = 0;
    for (const RenderTarget* t : targets) {
      buffers[i] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
      glFramebufferTexture2D(GL_FRAMEBUFFER, buffers[i], GL_TEXTURE_2D, t->Texture(), 0);
      ++i;
    }
    glDrawBuffers(count, buffers);
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  }
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    return false;
  }
  return true;
}

MultiTargetFramebuffer::~MultiTargetFramebuffer() { VEX_ASSERT_RELEASED(fbo_ == 0); }

MultiTargetFramebuffer::MultiTargetFramebuffer(MultiTargetFramebuffer&& other) noexcept
    : width_(std::exchange(other.width_, 0u)),
      height_(std::exchange(other.height_, 0u)),
      attachments_(std::exchange(other.attachments_, 0)),
      fbo_(std::exchange(other.fbo_, 0u)) {}

MultiTargetFramebuffer& MultiTargetFramebuffer::operator=(MultiTargetFramebuffer&& other) noexcept {
  // Taking over another framebuffer would orphan this one.
  VEX_ASSERT_RELEASED(fbo_ == 0);
  width_ = std::exchange(other.width_, 0u);
  height_ = std::exchange(other.height_, 0u);
  attachments_ = std::exchange(other.attachments_, 0);
  fbo_ = std::exchange(other.fbo_, 0u);
  return *this;
}

void MultiTargetFramebuffer::Release() {
  if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
  fbo_ = 0;
  width_ = height_ = 0;
  attachments_ = 0;
}

}  // namespace vex
