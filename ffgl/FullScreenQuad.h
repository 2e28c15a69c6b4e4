// Two triangles covering clip space, with vUV from (0,0) bottom-left to (1,1)
// top-right: attribute 0 vPosition (x, y, z), attribute 1 vUV. One owner (move-only);
// released only by Release().
#pragma once

#include <glad/gl.h>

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
  bool IsReady() const { return vao_ != 0; }
  // Draws the quad; leaves the vertex array binding at 0.
  void Draw() const;

 private:
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
};

}  // namespace ffglkit
