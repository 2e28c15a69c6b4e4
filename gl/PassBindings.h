// One way to bind a pass: a complete description of what it draws into and which
// texture each of its samplers reads, applied by one object that backs up what the
// host had bound, sets the pass up, and puts everything back when it ends.
//
//   PassBindings b = PassBindings::Into(fbo, width, height, {{"src", texture}});
//   DrawPass(program, b, quad);
#pragma once

#include <glad/gl.h>

#include <array>
#include <initializer_list>

#include "gl/FullScreenQuad.h"
#include "gl/PluginSamplers.h"
#include "gl/Shader.h"

namespace ffglkit {

// A sampler of the pass's program and the texture it reads. The unit is the
// binding's place in the list unless one is given; the texture is read through the
// plugin's sampler object of the given filter.
struct SamplerBinding {
  const char* sampler = nullptr;
  GLuint texture = 0;
  int unit = -1;
  SamplerFilter filter = SamplerFilter::kLinear;
};

struct PassBindings {
  static constexpr int kMaxSamplers = 16;

  // A framebuffer of its own, drawn over whole (width x height).
  static PassBindings Into(GLuint framebuffer, GLsizei width, GLsizei height,
                           std::initializer_list<SamplerBinding> samplers);
  // Whatever framebuffer is bound (the host's), at the given viewport.
  static PassBindings IntoBound(const GLint viewport[4], std::initializer_list<SamplerBinding> samplers);

  void Add(const SamplerBinding& binding);
  int UnitOf(int index) const;

  bool ownFramebuffer = false;
  GLuint framebuffer = 0;
  GLint viewport[4] = {0, 0, 0, 0};
  std::array<SamplerBinding, kMaxSamplers> samplers{};
  int samplerCount = 0;
};

// Framebuffers (draw and read), viewport and program as they were, so they can be
// put back. Texture units are not saved: a pass leaves texture 0 on the units it
// used and unit 0 active, which is what a host expects.
class ScopedTargetState {
 public:
  ScopedTargetState();
  ~ScopedTargetState();
  ScopedTargetState(const ScopedTargetState&) = delete;
  ScopedTargetState& operator=(const ScopedTargetState&) = delete;

 private:
  GLint draw_ = 0;
  GLint read_ = 0;
  GLint viewport_[4] = {0, 0, 0, 0};
  GLint program_ = 0;
};

// A pass in progress: the backup, then the pass's framebuffer, viewport, program,
// sampler units and textures. Ending the scope unbinds the textures and restores
// the backup.
class ScopedPass {
 public:
  ScopedPass(Shader& program, const PassBindings& bindings);
  ~ScopedPass();
  // False when the pass has nothing to draw with: its program or its framebuffer could
  // not be had in the current context. Draw only when true.
  bool Ready() const { return ready_; }
  ScopedPass(const ScopedPass&) = delete;
  ScopedPass& operator=(const ScopedPass&) = delete;

 private:
  ScopedTargetState backup_;
  const PassBindings bindings_;  // a copy: the description may be a temporary
  bool ready_ = false;
};

// Binds, draws the full-screen quad once, restores.
void DrawPass(Shader& program, const PassBindings& bindings, const FullScreenQuad& quad);

}  // namespace ffglkit
