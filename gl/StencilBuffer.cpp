#include "gl/StencilBuffer.h"

namespace vex {

bool StencilBuffer::Create(uint32_t width, uint32_t height) {
  if (Exists() || width == 0 || height == 0) return false;
  // Made rarely (with the field's targets), so the host's binding is read back and
  // put back here rather than shadowed by the state cache.
  GLint hostBinding = 0;
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &hostBinding);
  GLuint name = 0;
  glGenRenderbuffers(1, &name);
  if (name == 0) return false;
  glBindRenderbuffer(GL_RENDERBUFFER, name);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                        static_cast<GLsizei>(height));
  glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(hostBinding));
  // Storage the driver could not give shows as an incomplete framebuffer where the
  // buffer is attached (without reading the host's error flags here).
  renderbuffer_ = {name, ffglkit::CurrentContext()};
  width_ = width;
  height_ = height;
  return true;
}

void StencilBuffer::Release() {
  renderbuffer_.Release();
  width_ = height_ = 0;
}

}  // namespace vex
