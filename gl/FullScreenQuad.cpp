/*
 * Builds a clip-space quad from one static vertex buffer plus a vertex array for the context it
 * was last drawn in. Initialise fills the buffer and makes the first vertex array, Draw gets a
 * vertex array for the current context through VertexArrayHere, and Release deletes both. Each
 * setup step puts the previous bindings back.
 */
#include "gl/FullScreenQuad.h"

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

bool FullScreenQuad::Initialise() {
  // Empties both handles first, because assigning a new handle over one that still holds a name
  // fails the release assertion.
  Release();
  const ContextId made = CurrentContext();
  GLint prevBuffer = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &prevBuffer);
  GLuint vbo = 0;
  glGenBuffers(1, &vbo);
  vbo_ = {vbo, made};
  // glGenBuffers gave 0, so the handle stays empty and IsReady is false.
  if (!vbo_) return false;
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kVertices), kVertices, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(prevBuffer));
  vao_ = {MakeVertexArray(), made};
  if (vao_) return true;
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
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    // Each vertex is five floats, or 20 bytes: attribute 0 reads x, y, z from byte 8, and
    // attribute 1 reads u, v from byte 0.
    const GLsizei stride = 5 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  }
  // Runs even when no vertex array was made, so the caller's bindings never change.
  glBindVertexArray(static_cast<GLuint>(prevVao));
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(prevBuffer));
  return vao;
}

GLuint FullScreenQuad::VertexArrayHere() const {
  if (!vbo_) return 0;
  const ContextId here = CurrentContext();
  // Only the context is compared, because a vertex array is a container object that other contexts
  // of the share group cannot use.
  if (vao_ && vao_.owner().context == here.context) return vao_.get();
  vao_.Release();  // in its own context, which may not be this one
  vao_ = {MakeVertexArray(), here};
  return vao_.get();
}

void FullScreenQuad::Release() {
  vao_.Release();
  vbo_.Release();
}

void FullScreenQuad::Draw() const {
  const GLuint vao = VertexArrayHere();
  if (!vao) return;
  // The state cache does the binding, so its record of the bound vertex array stays true.
  StateCache::Current().BindVertexArray(vao);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace ffglkit
