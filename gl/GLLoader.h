// Loads the GL entry points once per process with glad's own loader, which opens the
// system's GL library (libGL.so.1, opengl32.dll, OpenGL.framework) and asks its
// GetProcAddress. Loading counts as success only when the 4.1 core entry points are
// really there.
#pragma once

#include <glad/gl.h>

namespace ffglkit {
// True when GL is usable; the first call decides for the rest of the process.
bool EnsureGLLoaded();
// How many times the loader has run in this process (0 or 1).
int GLLoadCount();

// The two direct-state texture queries of GL 4.5 (and ARB_direct_state_access),
// beyond the 4.1 core the loader brings; null where the system does not offer them
// (always on macOS). Usable only in a context that has GL 4.5 or the extension.
struct DirectStateQueries {
  void(GLAD_API_PTR* getTextureParameteriv)(GLuint texture, GLenum pname, GLint* params) = nullptr;
  void(GLAD_API_PTR* getTextureLevelParameteriv)(GLuint texture, GLint level, GLenum pname, GLint* params) = nullptr;
};
const DirectStateQueries& DirectStateAccessQueries();
}  // namespace ffglkit
