#include "ffgl/GLLoader.h"

#include <glad/gl.h>

#include <mutex>

namespace ffglkit {

namespace {
int glLoadCalls = 0;
}

bool EnsureGLLoaded() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    ++glLoadCalls;
    ok = gladLoaderLoadGL() != 0 && GLAD_GL_VERSION_4_1;
    // Leave no error of ours pending for the host.
    while (ok && glGetError() != GL_NO_ERROR) {
    }
  });
  return ok;
}

int GLLoadCount() { return glLoadCalls; }

}  // namespace ffglkit
