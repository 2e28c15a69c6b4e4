/*
 * Owns the host's three GL objects: the output framebuffer, its colour texture and the input
 * texture. Create must come first, with a context current. Each frame then runs UploadInput,
 * BeginFrame, Process and ReadOutput. The size of the input texture is tracked, so an upload of
 * the same size overwrites the existing storage instead of reallocating it. Before each group of
 * GL calls the error queue is drained, so the check after the group sees only that group's errors.
 * Release deletes all three objects and zeroes their names.
 */
#include "host/FrameRunner.h"

#include <algorithm>
#include <vector>

namespace vexhost {

GLLimits QueryGLLimits() {
  GLLimits limits;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limits.maxTextureSize);
  GLint dims[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
  limits.maxViewportWidth = dims[0];
  limits.maxViewportHeight = dims[1];
  return limits;
}

std::string CheckFrameSize(int width, int height, const GLLimits& limits) {
  if (width <= 0 || height <= 0)
    return "size " + std::to_string(width) + "x" + std::to_string(height) + " is empty";
  // A frame must fit both the texture limit and the viewport limit: a texture limit of 16384 and
  // viewport dimensions of 8192x8192 allow at most 8192x8192.
  const int maxW = std::min(limits.maxTextureSize, limits.maxViewportWidth);
  const int maxH = std::min(limits.maxTextureSize, limits.maxViewportHeight);
  if (width > maxW || height > maxH)
    return "size " + std::to_string(width) + "x" + std::to_string(height) + " is beyond this GL's limit of " +
           std::to_string(maxW) + "x" + std::to_string(maxH);
  return std::string();
}

bool FrameRunner::Create(int width, int height, std::string* error) {
  // Releasing first lets a second Create replace the previous objects. It also frees the input
  // texture and forgets its size.
  Release();
  width_ = width;
  height_ = height;
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenTextures(1, &colour_);
  glBindTexture(GL_TEXTURE_2D, colour_);
  // Storage is allocated without data; its contents are undefined until BeginFrame clears it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The texture is unbound, but on success the framebuffer stays bound, together with the viewport
  // set below.
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  const GLenum glError = glGetError();
  if (status != GL_FRAMEBUFFER_COMPLETE || glError != GL_NO_ERROR) {
    *error = "cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " output framebuffer" +
             (glError == GL_OUT_OF_MEMORY ? " (out of memory)" : "");
    // Release deletes whatever was created before the failure; width_ and height_ keep the
    // requested size.
    Release();
    return false;
  }
  glViewport(0, 0, width, height);
  return true;
}

void FrameRunner::Release() {
  if (framebuffer_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer_);
  }
  if (colour_) glDeleteTextures(1, &colour_);
  if (input_) glDeleteTextures(1, &input_);
  framebuffer_ = colour_ = input_ = 0;
  inputWidth_ = inputHeight_ = 0;
}

bool FrameRunner::UploadInput(const Image& straight, std::string* error) {
  // Premultiplies and flips a local copy, bottom row first.
  Image pm = Premultiply(straight);
  FlipRows(&pm);
  while (glGetError() != GL_NO_ERROR) {
  }
  if (!input_) {
    glGenTextures(1, &input_);
    glBindTexture(GL_TEXTURE_2D, input_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    glBindTexture(GL_TEXTURE_2D, input_);
  }
  // The unpack alignment is set to 1 for the upload and set back to 4, GL's default, right after
  // it.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A change of size reallocates the texture with glTexImage2D; the same size is overwritten in
  // place.
  if (pm.width != inputWidth_ || pm.height != inputHeight_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pm.width, pm.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pm.rgba.data());
    inputWidth_ = pm.width;
    inputHeight_ = pm.height;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pm.width, pm.height, GL_RGBA, GL_UNSIGNED_BYTE, pm.rgba.data());
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (glGetError() != GL_NO_ERROR) {
    *error = "cannot upload a " + std::to_string(pm.width) + "x" + std::to_string(pm.height) + " input frame";
    // Zeroing the recorded size makes the next upload reallocate the texture instead of writing
    // into storage that may have failed.
    inputWidth_ = inputHeight_ = 0;
    return false;
  }
  return true;
}

HostGLState FrameRunner::HostState() const {
  HostGLState state;
  state.framebuffer = framebuffer_;
  // The viewport covers the whole output, from the origin to the framebuffer's size.
  state.viewport[0] = 0;
  state.viewport[1] = 0;
  state.viewport[2] = width_;
  state.viewport[3] = height_;
  return state;
}

void FrameRunner::BeginFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  // Cleared to transparent black, so any pixel the plugin leaves undrawn reads back as alpha 0.
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

bool FrameRunner::Process(PluginLoader* plugin, ffgl::FFInstanceID instance) {
  // Both size pairs are the input's own size, because the input texture is allocated at exactly
  // that size.
  ffgl::FFGLTextureStruct texture{static_cast<uint32_t>(inputWidth_), static_cast<uint32_t>(inputHeight_),
                                  static_cast<uint32_t>(inputWidth_), static_cast<uint32_t>(inputHeight_), input_};
  ffgl::FFGLTextureStruct* inputs[1] = {&texture};
  ffgl::ProcessOpenGLStruct record;
  record.numInputTextures = 1;
  record.inputTextures = inputs;
  // The plugin is told to draw into the host's framebuffer.
  record.HostFBO = framebuffer_;
  return plugin->Process(instance, &record);
}

Image FrameRunner::ReadOutput() const {
  Image out(width_, height_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // glReadPixels gives the bottom row first, so FlipRows puts the top row first. The pack
  // alignment goes back to 4 afterwards.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  FlipRows(&out);
  return out;
}

}  // namespace vexhost
