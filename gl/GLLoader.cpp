#include "gl/GLLoader.h"

#include <mutex>

#if defined(_WIN32)
#include <windows.h>
#elif !defined(__APPLE__)
#include <EGL/egl.h>
#include <GL/glx.h>
#endif

namespace ffglkit {

namespace {
int glLoadCalls = 0;

// An entry point beyond the committed loader's, from the system's own lookup.
void* SystemProcAddress(const char* name) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(wglGetProcAddress(name));
#elif defined(__APPLE__)
  (void)name;
  return nullptr;  // macOS stops at GL 4.1, without the direct-state queries
#else
  if (eglGetCurrentContext() != EGL_NO_CONTEXT) return reinterpret_cast<void*>(eglGetProcAddress(name));
  return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
#endif
}

template <class Function>
void Load(Function& slot, const char* name) {
  slot = reinterpret_cast<Function>(SystemProcAddress(name));
}
}  // namespace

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

const DirectStateQueries& DirectStateAccessQueries() {
  static const DirectStateQueries queries = [] {
    DirectStateQueries q;
    // The extension's functions carry the same names as GL 4.5's.
    Load(q.getTextureParameteriv, "glGetTextureParameteriv");
    Load(q.getTextureLevelParameteriv, "glGetTextureLevelParameteriv");
    return q;
  }();
  return queries;
}

}  // namespace ffglkit
