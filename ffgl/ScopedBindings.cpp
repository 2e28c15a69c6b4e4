/*
 * RAII guards for GL state: each constructor records what it is about to change and the destructor
 * puts it back, so binding changes made inside a scope end with it. The texture guard is the
 * exception: it resets its unit to texture 0 and makes unit 0 active rather than restoring the
 * earlier binding.
 */
#include "ffgl/ScopedBindings.h"

namespace ffglkit {

ScopedFBOBinding::ScopedFBOBinding(GLuint fbo) {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &prevDraw_);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prevRead_);
  // GL_FRAMEBUFFER sets the draw and the read binding at once, which is why both were saved
  // separately above.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

void ScopedFBOBinding::EndScope() {
  // active_ lets an explicit EndScope run first: the destructor then returns here without binding
  // the old framebuffers over anything bound since.
  if (!active_) return;
  active_ = false;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(prevDraw_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(prevRead_));
}

ScopedViewport::ScopedViewport() { glGetIntegerv(GL_VIEWPORT, saved_); }

ScopedViewport::ScopedViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  glGetIntegerv(GL_VIEWPORT, saved_);
  glViewport(x, y, w, h);
}

ScopedViewport::~ScopedViewport() { glViewport(saved_[0], saved_[1], saved_[2], saved_[3]); }

ScopedTextureBinding::ScopedTextureBinding(GLuint unit, GLuint texture) : unit_(unit) {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture);
}

ScopedTextureBinding::~ScopedTextureBinding() {
  glActiveTexture(GL_TEXTURE0 + unit_);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Unit 0 is left active whatever unit was active before construction.
  glActiveTexture(GL_TEXTURE0);
}

ScopedProgram::ScopedProgram(GLuint program) {
  glGetIntegerv(GL_CURRENT_PROGRAM, &prev_);
  glUseProgram(program);
}

ScopedProgram::~ScopedProgram() { glUseProgram(static_cast<GLuint>(prev_)); }

}  // namespace ffglkit
