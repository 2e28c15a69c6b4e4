#include "gl/GLContextKey.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__APPLE__)
#include <OpenGL/OpenGL.h>
#else
#include <EGL/egl.h>
#include <GL/glx.h>
#endif

namespace ffglkit {

void* CurrentGLContextKey() {
#if defined(_WIN32)
  return reinterpret_cast<void*>(wglGetCurrentContext());
#elif defined(__APPLE__)
  return reinterpret_cast<void*>(CGLGetCurrentContext());
#else
  // A host on Linux may drive us from an EGL or a GLX context; whichever is current
  // identifies it.
  if (EGLContext egl = eglGetCurrentContext(); egl != EGL_NO_CONTEXT) return egl;
  return reinterpret_cast<void*>(glXGetCurrentContext());
#endif
}

}  // namespace ffglkit
