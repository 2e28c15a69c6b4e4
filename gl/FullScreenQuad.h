// Two triangles covering clip space, with vUV from (0,0) bottom-left to (1,1)
// top-right: attribute 0 vPosition (x, y, z), attribute 1 vUV. One owner (move-only);
// released only by Release(). The vertex buffer is shared by a share group's
// contexts, a vertex array is not: drawn in another context of the group, the quad
// makes a vertex array there and lets go of the old one in its own context.
#pragma once

#include <glad/gl.h>

#include <cstdint>

#include "gl/ContextIdentity.h"

namespace ffglkit {

class FullScreenQuad {
 public:
  FullScreenQuad() = default;
  ~FullScreenQuad();
  FullScreenQuad(const FullScreenQuad&) = delete;
  FullScreenQuad& operator=(const FullScreenQuad&) = delete;
  FullScreenQuad(FullScreenQuad&& other) noexcept;
  FullScreenQuad& operator=(FullScreenQuad&& other) noexcept;

  bool Initialise();
  void Release();
  bool IsReady() const { return vbo_ != 0; }
  // Draws the quad; leaves the vertex array binding at 0.
  void Draw() const;

 private:
  // The vertex array of the current context, made first when needed; 0 on failure.
  GLuint VertexArrayHere() const;
  GLuint MakeVertexArray() const;

  mutable GLuint vao_ = 0;
  mutable uint64_t vaoContext_ = 0;
  GLuint vbo_ = 0;
  ContextId made_;
};

}  // namespace ffglkit
