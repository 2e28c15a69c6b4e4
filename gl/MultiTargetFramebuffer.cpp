#include "gl/MultiTargetFramebuffer.h"

#include <algorithm>
#include <utility>

#include "gl/GLOwner.h"
#include "gl/GLRelease.h"
#include "gl/StateCache.h"

namespace vex {

bool MultiTargetFramebuffer::Create(std::initializer_list<const RenderTarget*> targets) {
  if (Exists()) return false;
  const int count = static_cast<int>(targets.size());
  if (count == 0 || count > kMaxAttachments) return false;
  const RenderTarget* first = *targets.begin();
  for (const RenderTarget* t : targets) {
    if (t == nullptr || !t->Exists() || t->Width() != first->Width() || t->Height() != first->Height()) return false;
  }
  int i = 0;
  for (const RenderTarget* t : targets) textures_[i++] = t->Texture();
  attachments_ = count;
  made_ = ffglkit::CurrentContext();
  fbo_ = MakeFramebuffer();
  fboContext_ = made_.context;
  if (fbo_ == 0) {
    Release();
    return false;
  }
  width_ = first->Width();
  height_ = first->Height();
  return true;
}

GLuint MultiTargetFramebuffer::MakeFramebuffer() const {
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  if (fbo == 0) return 0;
  GLenum status = GL_FRAMEBUFFER_UNSUPPORTED;
  // The draw buffers are state of this framebuffer, set once here while it is
  // bound: the host's framebuffer and its draw buffers are never touched.
  ffglkit::StateCache::Current().BindFramebuffer(fbo);
  GLenum buffers[kMaxAttachments] = {};
  for (int i = 0; i < attachments_; ++i) {
    buffers[i] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
    glFramebufferTexture2D(GL_FRAMEBUFFER, buffers[i], GL_TEXTURE_2D, textures_[i], 0);
  }
  glDrawBuffers(attachments_, buffers);
  status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return fbo;
  glDeleteFramebuffers(1, &fbo);
  return 0;
}

GLuint MultiTargetFramebuffer::Framebuffer() const {
  if (attachments_ == 0) return 0;
  const uint64_t here = ffglkit::CurrentContext().context;
  if (fbo_ != 0 && fboContext_ == here) return fbo_;
  ffglkit::DeleteGLObject(ffglkit::GLKind::kFramebuffer, fbo_, {fboContext_, made_.group});
  fbo_ = MakeFramebuffer();
  fboContext_ = here;
  return fbo_;
}

MultiTargetFramebuffer::~MultiTargetFramebuffer() { VEX_ASSERT_RELEASED(fbo_ == 0); }

MultiTargetFramebuffer::MultiTargetFramebuffer(MultiTargetFramebuffer&& other) noexcept { *this = std::move(other); }

MultiTargetFramebuffer& MultiTargetFramebuffer::operator=(MultiTargetFramebuffer&& other) noexcept {
  // Taking over another framebuffer would orphan this one.
  VEX_ASSERT_RELEASED(fbo_ == 0);
  width_ = std::exchange(other.width_, 0u);
  height_ = std::exchange(other.height_, 0u);
  attachments_ = std::exchange(other.attachments_, 0);
  std::copy(other.textures_, other.textures_ + kMaxAttachments, textures_);
  std::fill(other.textures_, other.textures_ + kMaxAttachments, 0u);
  fbo_ = std::exchange(other.fbo_, 0u);
  fboContext_ = std::exchange(other.fboContext_, uint64_t{0});
  made_ = std::exchange(other.made_, ffglkit::ContextId{});
  return *this;
}

void MultiTargetFramebuffer::Release() {
  // The framebuffer only: the textures are the targets'.
  ffglkit::DeleteGLObject(ffglkit::GLKind::kFramebuffer, fbo_, {fboContext_, made_.group});
  fbo_ = 0;
  fboContext_ = 0;
  made_ = {};
  width_ = height_ = 0;
  attachments_ = 0;
  std::fill(textures_, textures_ + kMaxAttachments, 0u);
}

}  // namespace vex
