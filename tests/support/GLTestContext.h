// The test bed: one headless EGL / llvmpipe context per test binary, created on
// first use, plus small GL utilities for uploading inputs and reading results.
#pragma once

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vexhost {
class EglContext;
}

namespace vextest {

// Makes the shared context current, creating it (and loading the GL entry points) the first time.
bool EnsureGL();
// The shared context's handle (the value eglGetCurrentContext returns for it).
void* SharedContextHandle();
// The shared context itself, for a test that makes another context sharing with it.
vexhost::EglContext& SharedEglContext();

// Base fixture for GL tests: the context is current in every test.
class GLTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(EnsureGL()) << "no headless GL context"; }
};

// Textures with linear filtering and clamp to edge.
GLuint MakeTextureRGBA8(int width, int height, const std::vector<uint8_t>& rgba);
GLuint MakeTextureFloat(int width, int height, const std::vector<float>& rgba, GLenum internalFormat = GL_RGBA32F);
std::vector<float> ReadTextureFloat(GLuint texture, int width, int height);
std::vector<uint8_t> ReadTextureRGBA8(GLuint texture, int width, int height);

// An offscreen framebuffer with one colour texture.
struct Target {
  GLuint fbo = 0;
  GLuint texture = 0;
  int width = 0;
  int height = 0;
  bool Create(int w, int h, GLenum internalFormat = GL_RGBA8);
  void Release();
  std::vector<float> ReadFloat() const;     // RGBA floats, row 0 at the bottom
  std::vector<uint8_t> ReadRGBA8() const;   // RGBA bytes, row 0 at the bottom
};

// Compiles and links; on failure returns 0 and puts both logs into *log.
GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string* log);
// "#version 410 core" vertex program with vPosition / vUV in and `uv` out.
const std::string& FullscreenVertexSource();
// Draws a full-screen quad (attribute 0 vPosition, 1 vUV) with the bound program.
void DrawFullscreenQuad();

// Live GL objects, found by probing names; for leak checks.
struct GLObjectCounts {
  int textures = 0;
  int framebuffers = 0;
  int programs = 0;
  int buffers = 0;
  int vertexArrays = 0;
  int queries = 0;
  bool operator==(const GLObjectCounts& o) const {
    return textures == o.textures && framebuffers == o.framebuffers && programs == o.programs &&
           buffers == o.buffers && vertexArrays == o.vertexArrays && queries == o.queries;
  }
};
GLObjectCounts CountLiveObjects(GLuint maxName = 4096);

// The state a host expects back after every plugMain call: framebuffers, viewport,
// program, vertex array, buffers, texture bindings of units 0..15, active unit 0.
// Returns an empty string when all is as expected, else what differs.
std::string CheckHostState(GLuint expectedFbo, const GLint expectedViewport[4]);

}  // namespace vextest
