// The GL objects a host owns besides its framebuffer: textures, framebuffers,
// programs, a buffer and a vertex array, made in whichever context is current. A
// plugin that deletes names it does not own (for example from the wrong context)
// shows up as one of them gone.
#pragma once

#include <glad/gl.h>

#include <string>
#include <vector>

namespace e2e {

class HostObjects {
 public:
  // Makes count objects of each kind in the current context.
  void Make(int count) {
    for (int i = 0; i < count; ++i) {
      GLuint t = 0, f = 0;
      glGenTextures(1, &t);
      glBindTexture(GL_TEXTURE_2D, t);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glBindTexture(GL_TEXTURE_2D, 0);
      glGenFramebuffers(1, &f);
      glBindFramebuffer(GL_FRAMEBUFFER, f);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      textures_.push_back(t);
      framebuffers_.push_back(f);
      programs_.push_back(glCreateProgram());
    }
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glBindVertexArray(0);
  }

  // What has gone, in the current context; empty when everything is alive.
  std::string Missing() const {
    std::string missing;
    auto check = [&](const std::vector<GLuint>& names, GLboolean (*alive)(GLuint), const char* kind) {
      int lost = 0;
      for (GLuint n : names)
        if (!alive(n)) ++lost;
      if (lost) missing += std::to_string(lost) + " " + kind + " ";
    };
    check(textures_, [](GLuint n) { return glIsTexture(n); }, "textures");
    check(framebuffers_, [](GLuint n) { return glIsFramebuffer(n); }, "framebuffers");
    check(programs_, [](GLuint n) { return glIsProgram(n); }, "programs");
    check({buffer_}, [](GLuint n) { return glIsBuffer(n); }, "buffers");
    check({vertexArray_}, [](GLuint n) { return glIsVertexArray(n); }, "vertex arrays");
    return missing;
  }

  void Release() {
    if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    if (!framebuffers_.empty()) glDeleteFramebuffers(static_cast<GLsizei>(framebuffers_.size()), framebuffers_.data());
    for (GLuint p : programs_) glDeleteProgram(p);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    textures_.clear();
    framebuffers_.clear();
    programs_.clear();
    buffer_ = vertexArray_ = 0;
  }

 private:
  std::vector<GLuint> textures_;
  std::vector<GLuint> framebuffers_;
  std::vector<GLuint> programs_;
  GLuint buffer_ = 0;
  GLuint vertexArray_ = 0;
};

}  // namespace e2e
