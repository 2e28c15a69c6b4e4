#include "gl/FullScreenQuad.h"

#include <utility>

#include "gl/GLOwner.h"
#include "gl/GLRelease.h"
#include "gl/StateCache.h"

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

FullScreenQuad::FullScreenQuad(FullScreenQuad&& other) noexcept { *this = std::move(other); }

FullScreenQuad& FullScreenQuad::operator=(FullScreenQuad&& other) noexcept {
  VEX_ASSERT_RELEASED(vao_ == 0 && vbo_ == 0);
  vao_ = std::exchange(other.vao_, 0u);
  vaoContext_ = std::exchange(other.vaoContext_, uint64_t{0});
  vbo_ = std::exchange(other.vbo_, 0u);
  made_ = std::exchange(other.made_, ContextId{});
  return *this;
}

bool FullScreenQuad::Initialise() {
  Release();
  made_ = CurrentContext();
  GLint prevBuffer = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &prevBuffer);
  glGenBuffers(1, &vbo_);
  if (vbo_ == 0) return false;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kVertices), kVertices, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(prevBuffer));
  vao_ = MakeVertexArray();
  vaoContext_ = made_.context;
  if (vao_ != 0) return true;
  Release();
  return false;
}

GLuint FullScreenQuad::MakeVertexArray() const {
  GLint prevVao = 0, prevBuffer = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &prevVao);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &prevBuffer);
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  if (vao != 0) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = 5 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  }
  glBindVertexArray(static_cast<GLuint>(prevVao));
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(prevBuffer));
  return vao;
}

GLuint FullScreenQuad::VertexArrayHere() const {
  if (vbo_ == 0) return 0;
  const uint64_t here = CurrentContext().context;
  if (vao_ != 0 && vaoContext_ == here) return vao_;
  DeleteGLObject(GLKind::kVertexArray, vao_, {vaoContext_, made_.group});
  vao_ = MakeVertexArray();
  vaoContext_ = here;
  return vao_;
}

void FullScreenQuad::Release() {
  DeleteGLObject(GLKind::kVertexArray, vao_, {vaoContext_, made_.group});
  DeleteGLObject(GLKind::kBuffer, vbo_, made_);
  vao_ = vbo_ = 0;
  vaoContext_ = 0;
  made_ = {};
}

void FullScreenQuad::Draw() const {
  const GLuint vao = VertexArrayHere();
  if (!vao) return;
  StateCache::Current().BindVertexArray(vao);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace ffglkit
