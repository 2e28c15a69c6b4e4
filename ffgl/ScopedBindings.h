// Bindings that restore what was there before when the scope ends, so no GL state
// leaks back to the host.
#pragma once

#include <glad/gl.h>

namespace ffglkit {

// Binds a framebuffer for drawing and reading; restores both previous bindings.
class ScopedFBOBinding {
 public:
  explicit ScopedFBOBinding(GLuint fbo);
  ~ScopedFBOBinding() { EndScope(); }
  void EndScope();
  ScopedFBOBinding(const ScopedFBOBinding&) = delete;
  ScopedFBOBinding& operator=(const ScopedFBOBinding&) = delete;

 private:
  GLint prevDraw_ = 0;
  GLint prevRead_ = 0;
  bool active_ = true;
};

// Sets the viewport; restores the previous one.
class ScopedViewport {
 public:
  ScopedViewport(GLint x, GLint y, GLsizei w, GLsizei h);
  ScopedViewport();  // only saves; restores on destruction
  ~ScopedViewport();
  ScopedViewport(const ScopedViewport&) = delete;
  ScopedViewport& operator=(const ScopedViewport&) = delete;

 private:
  GLint saved_[4] = {0, 0, 0, 0};
};

// Binds a 2D texture on a unit; afterwards the unit holds texture 0 again and
// unit 0 is active.
class ScopedTextureBinding {
 public:
  ScopedTextureBinding(GLuint unit, GLuint texture);
  ~ScopedTextureBinding();
  ScopedTextureBinding(const ScopedTextureBinding&) = delete;
  ScopedTextureBinding& operator=(const ScopedTextureBinding&) = delete;

 private:
  GLuint unit_;
};

// Makes a program current; restores the previous program.
class ScopedProgram {
 public:
  explicit ScopedProgram(GLuint program);
  ~ScopedProgram();
  ScopedProgram(const ScopedProgram&) = delete;
  ScopedProgram& operator=(const ScopedProgram&) = delete;

 private:
  GLint prev_ = 0;
};

}  // namespace ffglkit
