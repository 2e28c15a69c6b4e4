/*
 * Adds up the GPU memory held by the current GL context by probing every object name from 1 up to
 * a bound found by NewestName, asking glIsTexture, glIsRenderbuffer and glIsBuffer of each name
 * and sizing what it finds. The sizing helpers must bind each object to query it, so CountGpuBytes
 * reads the current bindings first and rebinds those values at the end. Probing a name with the
 * wrong target raises GL errors, which the final loop drains.
 */
#include "host/GpuMemory.h"

#include <glad/gl.h>

#include <algorithm>

namespace vexhost {

namespace {

// Names are handed out counting up; past the newest one there is nothing to find.
GLuint NewestName() {
  // The bound is the largest of 4096 and one freshly generated name of each kind, plus 64; each
  // probe name is deleted again right away.
  GLuint newest = 4096, name = 0;
  glGenTextures(1, &name);
  newest = std::max(newest, name);
  glDeleteTextures(1, &name);
  glGenBuffers(1, &name);
  newest = std::max(newest, name);
  glDeleteBuffers(1, &name);
  glGenRenderbuffers(1, &name);
  newest = std::max(newest, name);
  glDeleteRenderbuffers(1, &name);
  return newest + 64;
}

// Bits of one texel of the bound texture's level, from the sizes of its components.
uint64_t LevelBytes(GLenum target, GLint level) {
  // Width × height × summed component bits / 8: a 256×256 level with 8-bit R, G, B and A gives
  // 256·256·32/8 = 262144 bytes. A level that does not exist reports zero width, so it gives 0.
  GLint width = 0, height = 0, bits = 0;
  glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, &height);
  for (GLenum component : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE,
                           GL_TEXTURE_DEPTH_SIZE, GL_TEXTURE_STENCIL_SIZE}) {
    GLint size = 0;
    glGetTexLevelParameteriv(target, level, component, &size);
    bits += size;
  }
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * static_cast<uint64_t>(bits) / 8;
}

uint64_t TextureBytes(GLuint name) {
  // Binding a name created for another target fails with a GL error and leaves the old binding,
  // which the comparison below catches.
  glBindTexture(GL_TEXTURE_2D, name);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  if (static_cast<GLuint>(bound) != name) return 0;  // not a 2D texture
  GLint base = 0, max = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &base);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &max);
  uint64_t bytes = 0;
  // At most 17 levels from the base level on; the first level of size 0 ends the walk.
  for (GLint level = base; level <= std::min(max, base + 16); ++level) {
    const uint64_t b = LevelBytes(GL_TEXTURE_2D, level);
    if (b == 0) break;
    bytes += b;
  }
  return bytes;
}

uint64_t RenderbufferBytes(GLuint name) {
  glBindRenderbuffer(GL_RENDERBUFFER, name);
  // Single-sampled renderbuffers report 0 samples, so the product below counts them as 1.
  GLint width = 0, height = 0, samples = 0, bits = 0;
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
  for (GLenum component : {GL_RENDERBUFFER_RED_SIZE, GL_RENDERBUFFER_GREEN_SIZE, GL_RENDERBUFFER_BLUE_SIZE,
                           GL_RENDERBUFFER_ALPHA_SIZE, GL_RENDERBUFFER_DEPTH_SIZE, GL_RENDERBUFFER_STENCIL_SIZE}) {
    GLint size = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, component, &size);
    bits += size;
  }
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * static_cast<uint64_t>(std::max(1, samples)) *
         static_cast<uint64_t>(bits) / 8;
}

uint64_t BufferBytes(GLuint name) {
  glBindBuffer(GL_COPY_READ_BUFFER, name);
  GLint size = 0;
  glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
  // A negative reported size is clamped to 0.
  return static_cast<uint64_t>(std::max(0, size));
}

}  // namespace

GpuBytes CountGpuBytes() {
  GLint texture = 0, renderbuffer = 0, buffer = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
  glGetIntegerv(GL_COPY_READ_BUFFER, &buffer);
  GpuBytes bytes;
  const GLuint newest = NewestName();
  // Name 0 is never an object, so the scan starts at 1.
  for (GLuint name = 1; name <= newest; ++name) {
    if (glIsTexture(name)) bytes.textures += TextureBytes(name);
    if (glIsRenderbuffer(name)) bytes.renderbuffers += RenderbufferBytes(name);
    if (glIsBuffer(name)) bytes.buffers += BufferBytes(name);
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
  glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(buffer));
  // Drains every pending error, including those left by the probing binds above.
  while (glGetError() != GL_NO_ERROR) {
  }
  return bytes;
}

}  // namespace vexhost
