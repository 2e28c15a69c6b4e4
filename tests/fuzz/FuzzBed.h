// The fuzzer's host: one headless context for the whole run, a host framebuffer, and
// textures of the kinds a host may hand over (2D 8-bit and float, 3D, cube map).
#pragma once

#include <glad/gl.h>

#include <cstdint>

#include "host/EglContext.h"

namespace fuzzbed {

struct Bed {
  vexhost::EglContext context;
  GLuint hostFbo = 0;
  GLuint hostTexture = 0;
  GLuint texture2D = 0;
  GLuint textureFloat = 0;
  GLuint texture3D = 0;
  GLuint textureCube = 0;
  int hostWidth = 64;
  int hostHeight = 48;
  int inputWidth = 40;
  int inputHeight = 30;
  GLint viewport[4] = {0, 0, 64, 48};

  bool Ready() const { return hostFbo != 0; }
  // The viewport the next call finds (and must leave); 0 sides are allowed.
  void SetViewport(int width, int height);
  // Binds the host framebuffer and sets the viewport, as before every plugin call.
  void BindHost() const;
  // Traps (a crash for libFuzzer) when the call left the context other than the host
  // expects it, naming what differs.
  void ExpectHostState(uint32_t code) const;
};

// Created on first use; the context stays current for the whole run.
Bed& TheBed();

}  // namespace fuzzbed
