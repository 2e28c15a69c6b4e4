// One way to bind a pass: a complete description of what it draws into and which
// texture each of its samplers reads, applied by one call.
//
//   PassBindings b = PassBindings::Into(fbo, width, height, {{"src", texture}}).Uniforms(plan.blur);
//   DrawPass(program, b, quad);
//
// The units are the program's (its ProgramInterface, checked at link); the block's
// values are uploaded in one call when the pass is applied.
#pragma once

#include <glad/gl.h>

#include <array>
#include <cstddef>
#include <initializer_list>

#include "gl/FullScreenQuad.h"
#include "gl/PluginSamplers.h"
#include "gl/Shader.h"

namespace ffglkit {

// A sampler of the pass's program and the texture it reads, on the unit the
// program's interface gives the sampler (for a program whose interface lists no
// samplers: the unit given, else the binding's place in the list). The texture is
// read through the plugin's sampler object of the given filter.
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
  // The values of the program's uniform block (a block struct, gl/UniformBlock.h),
  // which must outlive the pass's ApplyPass.
  template <class Block>
  PassBindings& Uniforms(const Block& values) {
    block = Block::kBlock;
    blockData = &values;
    blockSize = sizeof(Block);
    return *this;
  }

  bool ownFramebuffer = false;
  GLuint framebuffer = 0;
  GLint viewport[4] = {0, 0, 0, 0};
  std::array<SamplerBinding, kMaxSamplers> samplers{};
  int samplerCount = 0;
  const char* block = nullptr;
  const void* blockData = nullptr;
  size_t blockSize = 0;
};

// Sets the pass up through the call's state cache: its framebuffer (or the host's),
// viewport, program, uniform block, sampler units and textures; units an earlier pass
// left a texture on are cleared. A sampler or block the program was not checked for
// is reported and the pass not drawn. Nothing is backed up or restored here: the host call's boundary
// (HostGLState) does that once. False when the pass has nothing to draw with: its
// program or its framebuffer could not be had in the current context. Draw only when
// true.
bool ApplyPass(Shader& program, const PassBindings& bindings);

// Sets the pass up and draws the full-screen quad once.
void DrawPass(Shader& program, const PassBindings& bindings, const FullScreenQuad& quad);

}  // namespace ffglkit
