#include "host/EglContext.h"

#include <GL/glew.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace vexhost {

EglContext::~EglContext() { Destroy(); }

bool EglContext::Create(std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    Destroy();
    return false;
  };
  if (context_) return true;
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return fail("EGL has no eglGetPlatformDisplayEXT");
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return fail("no surfaceless EGL display (is Mesa installed?)");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return fail("eglInitialize failed");
  display_ = display;
  if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind the OpenGL API");
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) config = nullptr;
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 1,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) return fail("cannot create an OpenGL 4.1 core context");
  context_ = context;
  if (!MakeCurrent()) return fail("eglMakeCurrent failed");
  return LoadGLEntryPoints(error) ? true : fail(error && !error->empty() ? error->c_str() : "GLEW failed");
}

bool EglContext::MakeCurrent() {
  if (!context_) return false;
  return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_)) == EGL_TRUE;
}

void EglContext::Destroy() {
  if (display_) {
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(static_cast<EGLDisplay>(display_), static_cast<EGLContext>(context_));
  }
  // The display stays initialised: other contexts of the process may use it.
  context_ = nullptr;
  display_ = nullptr;
}

bool LoadGLEntryPoints(std::string* error) {
  glewExperimental = GL_TRUE;
  GLenum result = glewInit();
  if (result == GLEW_OK || (result == GLEW_ERROR_NO_GLX_DISPLAY && GLEW_VERSION_4_1)) {
    while (glGetError() != GL_NO_ERROR) {
    }
    return true;
  }
  if (error) *error = "GLEW could not load OpenGL 4.1 (error " + std::to_string(result) + ")";
  return false;
}

}  // namespace vexhost
