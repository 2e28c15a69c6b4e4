#include "gl/PassBindings.h"

namespace ffglkit {

namespace {

void BindTexture(int unit, GLuint texture) {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, texture);
}

// The plugin's own sampler object on the unit, whatever the host left there.
void BindSampler(int unit, SamplerFilter filter) {
  glBindSampler(static_cast<GLuint>(unit), PluginSamplers::Current(filter));
}

}  // namespace

PassBindings PassBindings::Into(GLuint framebuffer, GLsizei width, GLsizei height,
                                std::initializer_list<SamplerBinding> samplers) {
  PassBindings b;
  b.ownFramebuffer = true;
  b.framebuffer = framebuffer;
  b.viewport[2] = width;
  b.viewport[3] = height;
  for (const SamplerBinding& s : samplers) b.Add(s);
  return b;
}

PassBindings PassBindings::IntoBound(const GLint viewport[4], std::initializer_list<SamplerBinding> samplers) {
  PassBindings b;
  for (int i = 0; i < 4; ++i) b.viewport[i] = viewport[i];
  for (const SamplerBinding& s : samplers) b.Add(s);
  return b;
}

void PassBindings::Add(const SamplerBinding& binding) {
  // A pass with more samplers than units is a programming error; the extra ones
  // are dropped rather than written past the table.
  if (samplerCount < kMaxSamplers) samplers[static_cast<size_t>(samplerCount++)] = binding;
}

int PassBindings::UnitOf(int index) const {
  const int unit = samplers[static_cast<size_t>(index)].unit;
  return unit >= 0 ? unit : index;
}

ScopedTargetState::ScopedTargetState() {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_);
  glGetIntegerv(GL_VIEWPORT, viewport_);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
}

ScopedTargetState::~ScopedTargetState() {
  glUseProgram(static_cast<GLuint>(program_));
  glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_));
}

ScopedPass::ScopedPass(Shader& program, const PassBindings& bindings) : bindings_(bindings) {
  // Framebuffer 0 would be the host's default framebuffer, never a target of ours.
  ready_ = program.FollowContext() && program.IsReady() && (!bindings.ownFramebuffer || bindings.framebuffer != 0);
  if (!ready_) return;
  if (bindings.ownFramebuffer) glBindFramebuffer(GL_FRAMEBUFFER, bindings.framebuffer);
  glViewport(bindings.viewport[0], bindings.viewport[1], bindings.viewport[2], bindings.viewport[3]);
  glUseProgram(program.GetGLID());
  for (int i = 0; i < bindings.samplerCount; ++i) {
    const SamplerBinding& s = bindings.samplers[static_cast<size_t>(i)];
    program.Set(s.sampler, bindings.UnitOf(i));
    BindTexture(bindings.UnitOf(i), s.texture);
    BindSampler(bindings.UnitOf(i), s.filter);
  }
  glActiveTexture(GL_TEXTURE0);
}

ScopedPass::~ScopedPass() {
  if (!ready_) return;
  for (int i = bindings_.samplerCount; i-- > 0;) BindTexture(bindings_.UnitOf(i), 0);
  glActiveTexture(GL_TEXTURE0);
}

void DrawPass(Shader& program, const PassBindings& bindings, const FullScreenQuad& quad) {
  ScopedPass pass(program, bindings);
  if (pass.Ready()) quad.Draw();
}

}  // namespace ffglkit
