/*
 * Builds one framebuffer that writes into the textures of several equally sized render targets at
 * once, with an optional depth-stencil renderbuffer. Create validates the inputs, copies the
 * texture and renderbuffer names into this object, then has MakeFramebuffer attach them and check
 * completeness. Framebuffer() rebuilds from those stored names whenever it is asked for in a
 * context other than the one that made it. The stored names must be set before MakeFramebuffer
 * runs, and Release clears them.
 */
#include "gl/MultiTargetFramebuffer.h"

#include <algorithm>

#include "gl/StateCache.h"

namespace vex {

bool MultiTargetFramebuffer::Create(std::initializer_list<const RenderTarget*> targets, const StencilBuffer* stencil) {
  // Refused before anything is written, so an existing framebuffer is left as it was.
  if (Exists()) return false;
  const int count = static_cast<int>(targets.size());
  // The bound keeps the copy below inside textures_, which has kMaxAttachments slots.
  if (count == 0 || count > kMaxAttachments) return false;
  const RenderTarget* first = *targets.begin();
  for (const RenderTarget* t : targets) {
    // Each target is compared with the first, so 1920x1080 next to 1280x720 fails. A null first
    // target is caught by the null test before any size is read.
    if (t == nullptr || !t->Exists() || t->Width() != first->Width() || t->Height() != first->Height()) return false;
  }
  if (stencil != nullptr &&
      (!stencil->Exists() || stencil->Width() != first->Width() || stencil->Height() != first->Height())) {
    return false;
  }
  // These are stored before the framebuffer is made, because MakeFramebuffer reads them.
  int i = 0;
  for (const RenderTarget* t : targets) textures_[i++] = t->Texture();
  stencil_ = stencil != nullptr ? stencil->Renderbuffer() : 0;
  attachments_ = count;
  fbo_ = {MakeFramebuffer(), ffglkit::CurrentContext()};
  // Release clears the names just stored, so a failed Create leaves nothing behind.
  if (!fbo_) {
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
  // With three targets, colour attachments 0, 1 and 2 get textures 0, 1 and 2. Draw buffer i
  // writes attachment i, and glDrawBuffers reads only the first attachments_ entries.
  for (int i = 0; i < attachments_; ++i) {
    buffers[i] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
    glFramebufferTexture2D(GL_FRAMEBUFFER, buffers[i], GL_TEXTURE_2D, textures_[i], 0);
  }
  if (stencil_ != 0) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
  glDrawBuffers(attachments_, buffers);
  status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // An incomplete framebuffer is deleted and 0 returned, which callers take as failure.
  if (status == GL_FRAMEBUFFER_COMPLETE) return fbo;
  glDeleteFramebuffers(1, &fbo);
  return 0;
}

GLuint MultiTargetFramebuffer::Framebuffer() const {
  // Zero attachments means the object was never created or has been released.
  if (attachments_ == 0) return 0;
  const ffglkit::ContextId here = ffglkit::CurrentContext();
  // Only the context part of the owner is compared.
  if (fbo_ && fbo_.owner().context == here.context) return fbo_.get();
  fbo_.Release();  // in its own context, which may not be this one
  fbo_ = {MakeFramebuffer(), here};
  return fbo_.get();
}

void MultiTargetFramebuffer::Release() {
  // The framebuffer only: the textures are the targets'.
  fbo_.Release();
  width_ = height_ = 0;
  attachments_ = 0;
  stencil_ = 0;
  std::fill(textures_, textures_ + kMaxAttachments, 0u);
}

}  // namespace vex
