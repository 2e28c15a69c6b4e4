// Loads the GL entry points through GLEW once per process. Under EGL without an X
// display glewInit loads the core functions and then reports "no GLX display";
// that counts as success only when the 4.1 entry points are really there.
#pragma once

namespace ffglkit {
// True when GL is usable; the first call decides for the rest of the process.
bool EnsureGlew();
// How many times glewInit has run in this process (0 or 1).
int GlewInitCount();
}  // namespace ffglkit
