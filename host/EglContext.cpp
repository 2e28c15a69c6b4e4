/*
 * Creates a headless OpenGL 4.1 core context on EGL's surfaceless platform, makes it current and
 * loads the GL entry points for it. Create runs its steps in order, and any failure goes through
 * one path that records the reason and calls Destroy. Destroy resets both handles, so the same
 * object can try again. The destructor also runs Destroy.
 */
#include "host/EglContext.h"

#include <glad/gl.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace vexhost {

EglContext::~EglContext() { Destroy(); }

bool EglContext::Create(std::string* error, const EglContext* shareWith) {
  // Destroy undoes whatever part has already been set up, whether that is only the display or the
  // display and the context.
  auto fail = [&](const char* why) {
    if (error) *error = why;
    Destroy();
    return false;
  };
  // An object that already has a context returns true without looking at shareWith.
  if (context_) return true;
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return fail("EGL has no eglGetPlatformDisplayEXT");
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return fail("no surfaceless EGL display (is Mesa installed?)");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return fail("eglInitialize failed");
  // The display is recorded only after it initialises, so Destroy touches only an initialised
  // display.
  display_ = display;
  if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind the OpenGL API");
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // When no config matches, config stays null and context creation is still tried with it.
  if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) config = nullptr;
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 1,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
  // The new context shares objects only when the other context exists; otherwise it is unshared.
  EGLContext share = shareWith && shareWith->context_ ? static_cast<EGLContext>(shareWith->context_) : EGL_NO_CONTEXT;
  EGLContext context = eglCreateContext(display, config, share, contextAttribs);
  if (context == EGL_NO_CONTEXT) return fail("cannot create an OpenGL 4.1 core context");
  context_ = context;
  if (!MakeCurrent()) return fail("eglMakeCurrent failed");
  // The loader's own reason is kept when it gave one; otherwise a generic one is used.
  return LoadGLEntryPoints(error) ? true : fail(error && !error->empty() ? error->c_str() : "the GL entry points could not be loaded");
}

bool EglContext::MakeCurrent() {
  if (!context_) return false;
  return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_)) == EGL_TRUE;
}

// Releases whatever context is current on this thread, whichever object created it.
void EglContext::ReleaseCurrent() {
  EGLDisplay display = eglGetCurrentDisplay();
  if (display != EGL_NO_DISPLAY) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// The context is made non-current before it is destroyed.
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
  // eglGetProcAddress answers for core functions too (EGL 1.5), so the host needs no
  // GL library of its own beyond what EGL brings.
  int version = gladLoadGL(reinterpret_cast<GLADloadfunc>(eglGetProcAddress));
  // gladLoadGL returns 0 on failure. GLAD_GL_VERSION_4_1 is set only when the context reports 4.1
  // or later.
  if (version != 0 && GLAD_GL_VERSION_4_1) {
    // Drains the errors left pending, so the caller's first glGetError reports only its own calls.
    while (glGetError() != GL_NO_ERROR) {
    }
    return true;
  }
  if (error) {
    *error = version == 0 ? "could not load the OpenGL entry points through EGL"
                          : "the context does not offer OpenGL 4.1";
  }
  return false;
}

}  // namespace vexhost
