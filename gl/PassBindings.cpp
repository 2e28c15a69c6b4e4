#include "gl/PassBindings.h"

#include <cstdint>

#include "gl/Log.h"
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

namespace {

// The unit each sampler of the pass reads, from the program's interface; false, with
// a message, for a sampler the program was not checked for.
bool ResolveUnits(const Shader& program, const PassBindings& bindings, int units[PassBindings::kMaxSamplers]) {
  const ProgramInterface& in = program.Interface();
  for (int i = 0; i < bindings.samplerCount; ++i) {
    const char* name = bindings.samplers[static_cast<size_t>(i)].sampler;
    units[i] = in.samplerCount > 0 ? in.UnitOf(name) : bindings.UnitOf(i);
    if (units[i] < 0) {
      LogFailure("program \"" + program.Name() + "\": the pass binds sampler \"" + (name ? name : "") +
                 "\", which the program was not checked for");
      return false;
    }
  }
  return true;
}

bool ApplyBlock(Shader& program, const PassBindings& bindings) {
  if (bindings.blockData != nullptr) return program.ApplyBlock(bindings.block, bindings.blockData, bindings.blockSize);
  if (!program.Interface().HasBlock()) return true;
  LogFailure("program \"" + program.Name() + "\": the pass gives no values for its block \"" +
             program.Interface().block + "\"");
  return false;
}

}  // namespace

bool ApplyPass(Shader& program, const PassBindings& bindings) {
  // Framebuffer 0 would be the host's default framebuffer, never a target of ours.
  if (!program.FollowContext() || !program.IsReady() || (bindings.ownFramebuffer && bindings.framebuffer == 0))
    return false;
  int resolved[PassBindings::kMaxSamplers] = {};
  if (!ResolveUnits(program, bindings, resolved) || !ApplyBlock(program, bindings)) return false;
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
    const int unit = resolved[i];
    // A program checked at link has its samplers on their units already.
    if (program.Interface().samplerCount == 0) program.Set(s.sampler, unit);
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
