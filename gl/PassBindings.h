// One way to bind a pass: a complete description of what it draws into and which
// texture each of its samplers reads, applied by one call.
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
  // The host's framebuffer (the one bound when the host call began), at the given viewport.
  static PassBindings IntoBound(const GLint viewport[4], std::initializer_list<SamplerBinding> samplers);

  void Add(const SamplerBinding& binding);
  int UnitOf(int index) const;

  bool ownFramebuffer = false;
  GLuint framebuffer = 0;
  GLint viewport[4] = {0, 0, 0, 0};
  std::array<SamplerBinding, kMaxSamplers> samplers{};
  int samplerCount = 0;
};

// Sets the pass up through the call's state cache: its framebuffer (or the host's),
// viewport, program, sampler units and textures; units an earlier pass left a texture
// on are cleared. Nothing is backed up or restored here: the host call's boundary
// (HostGLState) does that once. False when the pass has nothing to draw with: its
// program or its framebuffer could not be had in the current context. Draw only when
// true.
bool ApplyPass(Shader& program, const PassBindings& bindings);

// Sets the pass up and draws the full-screen quad once.
void DrawPass(Shader& program, const PassBindings& bindings, const FullScreenQuad& quad);

}  // namespace ffglkit
