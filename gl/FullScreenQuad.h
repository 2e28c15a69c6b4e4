// Two triangles covering clip space, with vUV from (0,0) bottom-left to (1,1)
// top-right: attribute 0 vPosition (x, y, z), attribute 1 vUV. One owner (move-only);
// released only by Release(). The vertex buffer is shared by a share group's
// contexts, a vertex array is not: drawn in another context of the group, the quad
// makes a vertex array there and lets go of the old one in its own context.
#pragma once

#include <glad/gl.h>

#include <cstdint>

#include "gl/GLOwner.h"

namespace ffglkit {

class FullScreenQuad {
 public:
  bool Initialise();
  void Release();
  bool IsReady() const { return static_cast<bool>(vbo_); }
  // Draws the quad, its vertex array bound through the host call's state cache.
  void Draw() const;

 private:
  // The vertex array of the current context, made first when needed; 0 on failure.
  GLuint VertexArrayHere() const;
  GLuint MakeVertexArray() const;

  mutable GLHandle<GLKind::kVertexArray> vao_;  // of the context last drawn in
  GLHandle<GLKind::kBuffer> vbo_;
};
static_assert(kIsGLOwner<FullScreenQuad>);

}  // namespace ffglkit
