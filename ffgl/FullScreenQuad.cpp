/*
 * Owns one vertex array and one buffer holding a six-vertex quad. Initialise builds them in the
 * current context, Draw issues them and Release deletes them. The destructor and move assignment
 * require both names to be zero already, so a caller must call Release, with the owning context
 * current, before the object dies or is overwritten.
 */
#include "ffgl/FullScreenQuad.h"

#include <utility>

#include "ffgl/GLOwner.h"

namespace ffglkit {

namespace {
// Interleaved u, v, x, y, z per vertex; triangles TL-TR-BL and BL-TR-BR.
const float kVertices[] = {
    0.0f, 1.0f, -1.0f, 1.0f,  0.0f,  // top-left
    1.0f, 1.0f, 1.0f,  1.0f,  0.0f,  // top-right
    0.0f, 0.0f, -1.0f, -1.0f, 0.0f,  // bottom-left
    0.0f, 0.0f, -1.0f, -1.0f, 0.0f,  // bottom-left
    1.0f, 1.0f, 1.0f,  1.0f,  0.0f,  // top-right
    1.0f, 0.0f, 1.0f,  -1.0f, 0.0f,  // bottom-right
};
}  // namespace

FullScreenQuad::~FullScreenQuad() { VEX_ASSERT_RELEASED(vao_ == 0 && vbo_ == 0); }

FullScreenQuad::FullScreenQuad(FullScreenQuad&& other) noexcept
    : vao_(std::exchange(other.vao_, 0u)), vbo_(std::exchange(other.vbo_, 0u)) {}

FullScreenQuad& FullScreenQuad::operator=(FullScreenQuad&& other) noexcept {
  // The target's own names must already be released, because overwriting them would lose them
  // without a delete.
  VEX_ASSERT_RELEASED(vao_ == 0 && vbo_ == 0);
  vao_ = std::exchange(other.vao_, 0u);
  vbo_ = std::exchange(other.vbo_, 0u);
  return *this;
}

bool FullScreenQuad::Initialise() {
  Release();
  // The host's bindings are read first and put back at the end, so building the quad leaves the
  // host's state as it was.
  GLint prevVao = 0, prevBuffer = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &prevVao);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &prevBuffer);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // A zero name means generation failed; Release then deletes whichever of the two was made.
  if (!vao_ || !vbo_) {
    Release();
    return false;
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kVertices), kVertices, GL_STATIC_DRAW);
  const GLsizei stride = 5 * sizeof(float);
  glEnableVertexAttribArray(0);
  // Each vertex is five floats (20 bytes): the position follows the two UV floats and starts at
  // byte 8, while UV starts at byte 0.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glBindVertexArray(static_cast<GLuint>(prevVao));
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(prevBuffer));
  return true;
}

void FullScreenQuad::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  vao_ = vbo_ = 0;
}

void FullScreenQuad::Draw() const {
  if (!vao_) return;
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
}

}  // namespace ffglkit
