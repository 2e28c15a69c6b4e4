#include "ffgl/GlewLoader.h"

#include <GL/glew.h>

#include <mutex>

namespace ffglkit {

namespace {
int glewInitCalls = 0;
}

bool EnsureGlew() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    glewExperimental = GL_TRUE;
    ++glewInitCalls;
    GLenum result = glewInit();
    ok = result == GLEW_OK || (result == GLEW_ERROR_NO_GLX_DISPLAY && GLEW_VERSION_4_1);
    // glewInit may leave GL_INVAL_ENUM behind on core profiles; the host must not see it.
    while (ok && glGetError() != GL_NO_ERROR) {
    }
  });
  return ok;
}

int GlewInitCount() { return glewInitCalls; }

}  // namespace ffglkit
