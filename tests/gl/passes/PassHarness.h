// Runs one framework pass on the headless context: links the full-screen vertex
// program with one fragment program, binds the inputs to texture units in the
// order given, sets float uniforms by name and draws into a target. Every GL
// object a test makes goes through PassTest, which releases it in TearDown.
#pragma once

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gl/fullscreen.glsl.h"
#include "tests/support/BlockValues.h"
#include "tests/support/GLTestContext.h"

namespace vextest {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// Sampler name and texture; the unit is the position in the list.
struct PassInput {
  const char* sampler;
  GLuint texture;
};

// A float uniform of one, two or four components.
struct PassUniform {
  const char* name;
  std::vector<float> value;
};

inline float Smoothstep(float e0, float e1, float x) {
  float t = std::fmin(std::fmax((x - e0) / (e1 - e0), 0.0f), 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// The centres of the outermost texels of a picture covering maxUV of a
// width x height texture: the inputRect the pipeline gives every pass that reads it.
inline std::vector<float> InputRect(int width, int height, float maxU = 1.0f, float maxV = 1.0f) {
  const float hu = 0.5f / width, hv = 0.5f / height;
  return {hu, hv, std::fmax(hu, maxU - hu), std::fmax(hv, maxV - hv)};
}

inline float Luma(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

// One pixel of an RGBA float image, row 0 at the bottom.
inline Rgba At(const std::vector<float>& image, int width, int x, int y) {
  size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {image[i], image[i + 1], image[i + 2], image[i + 3]};
}

inline Rgba At8(const std::vector<uint8_t>& image, int width, int x, int y) {
  size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {image[i] / 255.0f, image[i + 1] / 255.0f, image[i + 2] / 255.0f, image[i + 3] / 255.0f};
}

inline std::vector<float> FillFloat(int width, int height, const std::function<Rgba(int x, int y)>& f) {
  std::vector<float> out(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Rgba c = f(x, y);
      size_t i = (static_cast<size_t>(y) * width + x) * 4;
      out[i] = c.r;
      out[i + 1] = c.g;
      out[i + 2] = c.b;
      out[i + 3] = c.a;
    }
  return out;
}

inline uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
}

inline std::vector<uint8_t> FillRGBA8(int width, int height, const std::function<Rgba(int x, int y)>& f) {
  std::vector<float> v = FillFloat(width, height, f);
  std::vector<uint8_t> out(v.size());
  for (size_t i = 0; i < v.size(); ++i) out[i] = ToByte(v[i]);
  return out;
}

class PassTest : public GLTest {
 protected:
  void TearDown() override {
    for (const auto& linked : linked_) glDeleteProgram(linked.second);
    for (GLuint f : framebuffers_) glDeleteFramebuffers(1, &f);
    for (GLuint t : textures_) glDeleteTextures(1, &t);
    for (Target& t : targets_) t.Release();
    linked_.clear();
    framebuffers_.clear();
    textures_.clear();
    targets_.clear();
  }

  // Linked once per test and fragment text.
  GLuint Program(const char* fragmentSource) {
    // By the text, not its address: a variant's text is a temporary whose address
    // the next variant's text may take.
    for (const auto& [source, program] : linked_)
      if (source == fragmentSource) return program;
    std::string log;
    GLuint program = LinkProgram(vex::glsl::fullscreen, fragmentSource, &log);
    EXPECT_NE(program, 0u) << log;
    if (program) linked_.emplace_back(fragmentSource, program);
    return program;
  }

  // The names of the program's active uniforms.
  static std::vector<std::string> ActiveUniforms(GLuint program) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    std::vector<std::string> names;
    for (GLint i = 0; i < count; ++i) {
      char name[128];
      GLsizei length = 0;
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
      names.emplace_back(name, static_cast<size_t>(length));
    }
    return names;
  }

  GLuint Texture16F(int width, int height, const std::function<Rgba(int x, int y)>& f) {
    GLuint t = MakeTextureFloat(width, height, FillFloat(width, height, f), GL_RGBA16F);
    textures_.push_back(t);
    return t;
  }

  GLuint Texture8(int width, int height, const std::function<Rgba(int x, int y)>& f) {
    GLuint t = MakeTextureRGBA8(width, height, FillRGBA8(width, height, f));
    textures_.push_back(t);
    return t;
  }

  GLuint Texture8(int width, int height, const std::vector<uint8_t>& rgba) {
    GLuint t = MakeTextureRGBA8(width, height, rgba);
    textures_.push_back(t);
    return t;
  }

  Target& NewTarget(int width, int height, GLenum format) {
    targets_.emplace_back();
    Target& t = targets_.back();
    EXPECT_TRUE(t.Create(width, height, format));
    return t;
  }

  // A framebuffer drawing into several targets of one size at once: output
  // location i goes to the i-th target.
  GLuint Outputs(std::initializer_list<const Target*> targets) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    framebuffers_.push_back(fbo);
    GLint prevFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    std::vector<GLenum> buffers;
    for (const Target* t : targets) {
      const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(buffers.size());
      glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, t->texture, 0);
      buffers.push_back(attachment);
    }
    glDrawBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
    return fbo;
  }

  // Draws the program into the whole target. A uniform the program does not
  // declare is a test failure: the pipeline would set it in vain. Uniforms of the
  // program's block go up through a buffer at the offsets the driver reports, so a
  // test states each value by its GLSL name whatever the block's layout.
  void Run(GLuint program, const Target& out, const std::vector<PassInput>& inputs,
           const std::vector<PassUniform>& uniforms) {
    Run(program, out.fbo, out.width, out.height, inputs, uniforms);
  }

  // The same into a framebuffer of the given size (one from Outputs).
  void Run(GLuint program, GLuint fbo, int width, int height, const std::vector<PassInput>& inputs,
           const std::vector<PassUniform>& uniforms) {
    ASSERT_NE(program, 0u);
    glUseProgram(program);
    for (size_t unit = 0; unit < inputs.size(); ++unit) {
      GLint loc = glGetUniformLocation(program, inputs[unit].sampler);
      EXPECT_NE(loc, -1) << "sampler " << inputs[unit].sampler;
      glUniform1i(loc, static_cast<GLint>(unit));
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      glBindTexture(GL_TEXTURE_2D, inputs[unit].texture);
    }
    std::vector<float> block = BlockStorage(program);
    for (const PassUniform& u : uniforms) {
      const int offset = BlockOffset(program, u.name);
      if (offset >= 0) {
        std::copy(u.value.begin(), u.value.end(), block.begin() + offset / 4);
        continue;
      }
      GLint loc = glGetUniformLocation(program, u.name);
      EXPECT_NE(loc, -1) << "uniform " << u.name;
      if (u.value.size() == 1) glUniform1f(loc, u.value[0]);
      if (u.value.size() == 2) glUniform2f(loc, u.value[0], u.value[1]);
      if (u.value.size() == 4) glUniform4f(loc, u.value[0], u.value[1], u.value[2], u.value[3]);
    }
    GLuint buffer = 0;
    if (!block.empty()) {
      glGenBuffers(1, &buffer);
      glBindBufferBase(GL_UNIFORM_BUFFER, 0, buffer);
      glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(block.size() * 4), block.data(), GL_STATIC_DRAW);
      glUniformBlockBinding(program, 0, 0);
    }
    GLint prevFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    DrawFullscreenQuad();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
    for (size_t unit = 0; unit < inputs.size(); ++unit) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    if (buffer != 0) {
      glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
      glBindBuffer(GL_UNIFORM_BUFFER, 0);
      glDeleteBuffers(1, &buffer);
    }
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  // Zeroed storage for the program's one uniform block, or none without a block.
  static std::vector<float> BlockStorage(GLuint program) {
    GLint blocks = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
    EXPECT_LE(blocks, 1) << "a pass program has at most one block";
    if (blocks < 1) return {};
    GLint size = 0;
    glGetActiveUniformBlockiv(program, 0, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    return std::vector<float>(static_cast<size_t>(size + 3) / 4, 0.0f);
  }

  // The byte offset of a member of the program's block, or -1 for a uniform outside it.
  static int BlockOffset(GLuint program, const char* name) { return BlockMemberOffset(program, name); }

 private:
  std::vector<std::pair<std::string, GLuint>> linked_;
  std::vector<GLuint> framebuffers_;
  std::vector<GLuint> textures_;
  std::deque<Target> targets_;  // stable references while tests add more
};

}  // namespace vextest
