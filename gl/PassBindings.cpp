#include "gl/PassBindings.h"

#include <cstdint>

#include "gl/StateCache.h"

namespace ffglkit {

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

bool ApplyPass(Shader& program, const PassBindings& bindings) {
  // Framebuffer 0 would be the host's default framebuffer, never a target of ours.
  if (!program.FollowContext() || !program.IsReady() || (bindings.ownFramebuffer && bindings.framebuffer == 0))
    return false;
  StateCache& gl = StateCache::Current();
  if (bindings.ownFramebuffer) {
    gl.BindFramebuffer(bindings.framebuffer);
  } else {
    gl.BindHostFramebuffer();
  }
  gl.Viewport(bindings.viewport[0], bindings.viewport[1], bindings.viewport[2], bindings.viewport[3]);
  gl.UseProgram(program.GetGLID());
  uint32_t units = 0;
  for (int i = 0; i < bindings.samplerCount; ++i) {
    const SamplerBinding& s = bindings.samplers[static_cast<size_t>(i)];
    const int unit = bindings.UnitOf(i);
    program.Set(s.sampler, unit);
    gl.BindTexture(unit, s.texture);
    // The plugin's own sampler object on the unit, whatever the host left there.
    gl.BindSampler(unit, PluginSamplers::Current(s.filter));
    if (unit >= 0 && unit < StateCache::kUnits) units |= 1u << unit;
  }
  gl.UnbindTexturesExcept(units);
  return true;
}

void DrawPass(Shader& program, const PassBindings& bindings, const FullScreenQuad& quad) {
  if (ApplyPass(program, bindings)) quad.Draw();
}

}  // namespace ffglkit
