// The GL side of the host: the input texture handed to the plugin and the host's
// own framebuffer it draws into, and the calls of one frame in the order a host
// makes them (set time, set beat info, process), with the state check after each
// GL call. Its GL objects are released by Release(), with the context current.
#pragma once

#include <glad/gl.h>

#include <string>

#include "ffgl/FfglAbi.h"
#include "host/HostStateCheck.h"
#include "host/Image.h"
#include "host/PluginLoader.h"

namespace vexhost {

// The largest frame this GL can take: the texture size and viewport limits.
struct GLLimits {
  int maxTextureSize = 0;
  int maxViewportWidth = 0;
  int maxViewportHeight = 0;
};
GLLimits QueryGLLimits();
// Empty when width x height fits, else the reason in one line.
std::string CheckFrameSize(int width, int height, const GLLimits& limits);

class FrameRunner {
 public:
  FrameRunner() = default;
  FrameRunner(const FrameRunner&) = delete;
  FrameRunner& operator=(const FrameRunner&) = delete;

  // Creates the host framebuffer with an RGBA8 colour texture of the output size.
  bool Create(int width, int height, std::string* error);
  void Release();

  // Premultiplies a straight-alpha picture and uploads it as the input texture
  // (bottom row first, as GL and FFGL expect), resizing the texture if needed.
  bool UploadInput(const Image& straight, std::string* error);

  // Binds the host framebuffer and viewport and clears it to transparent black.
  void BeginFrame();
  // Runs process (17) with the input texture and the host framebuffer.
  bool Process(PluginLoader* plugin, ffgl::FFInstanceID instance);
  // Reads the framebuffer back: premultiplied RGBA8, top row first.
  Image ReadOutput() const;

  // The state the host hands to the plugin: its framebuffer and the full viewport.
  HostGLState HostState() const;
  ffgl::FFGLViewportStruct Viewport() const { return {0, 0, static_cast<uint32_t>(width_), static_cast<uint32_t>(height_)}; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint input_ = 0;
  int width_ = 0;
  int height_ = 0;
  int inputWidth_ = 0;
  int inputHeight_ = 0;
};

}  // namespace vexhost
