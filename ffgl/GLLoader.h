// Loads the GL entry points once per process with glad's own loader, which opens the
// system's GL library (libGL.so.1, opengl32.dll, OpenGL.framework) and asks its
// GetProcAddress. Loading counts as success only when the 4.1 core entry points are
// really there.
#pragma once

namespace ffglkit {
// True when GL is usable; the first call decides for the rest of the process.
bool EnsureGLLoaded();
// How many times the loader has run in this process (0 or 1).
int GLLoadCount();
}  // namespace ffglkit
