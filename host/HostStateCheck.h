// What a plugin must hand back after each GL call (instantiate, process, resize,
// de-instantiate): the host's framebuffer and viewport, and everything else at
// OpenGL's defaults: no program, vertex array, buffer or texture bound, texture
// unit 0 active, fill polygons, no culling, blending, depth test, scissor or
// stencil test, default blend and depth functions, all colour channels written,
// no GL error pending. The check names every difference so a leak can be fixed.
#pragma once

#include <glad/gl.h>

#include <map>
#include <string>
#include <vector>

namespace vexhost {

struct HostGLState {
  GLuint framebuffer = 0;
  GLint viewport[4] = {0, 0, 0, 0};
};

// One line per state that differs, e.g. "GL_BLEND is enabled (expected disabled)".
std::vector<std::string> CheckHostState(const HostGLState& expected);

// Puts the context back into the expected state, so that one leak is reported
// where it happened and does not spoil the frames after it.
void RestoreHostState(const HostGLState& expected);

// Collects leaks over a run: each distinct leak is printed once, where it first
// happened; the total is kept for the summary and for --strict.
class LeakReport {
 public:
  // Checks the state after a plugin call and restores it; returns the number of leaks.
  int Check(const HostGLState& expected, const std::string& where);
  int Total() const { return total_; }
  int Distinct() const { return static_cast<int>(seen_.size()); }
  // Quiet: count leaks without printing them (they still count for --strict).
  void SetQuiet(bool quiet) { quiet_ = quiet; }

 private:
  std::map<std::string, int> seen_;
  int total_ = 0;
  bool quiet_ = false;
};

}  // namespace vexhost
