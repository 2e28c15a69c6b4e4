#include "framework/PassTimer.h"

#include <glad/gl.h>

#include <cstdio>
#include <cstdlib>

namespace vex {
namespace PassTimer {

namespace detail {
bool enabled = std::getenv("FX_PASS_TIMES") != nullptr;
}  // namespace detail

namespace {

struct State {
  bool queriesMade = false;
  GLuint names[kSpanCount] = {0};
  bool issued[kSpanCount] = {false};
  int activeSpan = -1;
  double sumsMs[kSpanCount] = {0.0};
  int32_t frameCounter = 0;
  std::function<void(const std::string&)> sink;
};

State& TheState() {
  static State state;
  return state;
}

void EndActive(State& s) {
  if (s.activeSpan < 0) return;
  glEndQuery(GL_TIME_ELAPSED);
  s.activeSpan = -1;
}

void Print(const State& s) {
  char line[256];
  const double n = kFramesPerLine;
  std::snprintf(line, sizeof(line),
                "passes ms: stab %.3f fields %.3f hist %.3f pre %.3f state %.3f main %.3f blit %.3f debris %.3f\n",
                s.sumsMs[0] / n, s.sumsMs[1] / n, s.sumsMs[2] / n, s.sumsMs[3] / n, s.sumsMs[4] / n,
                s.sumsMs[5] / n, s.sumsMs[6] / n, s.sumsMs[7] / n);
  if (s.sink) {
    s.sink(line);
  } else {
    std::fputs(line, stderr);
  }
}

}  // namespace

namespace detail {

void MarkOn(int span) {
  if (span < 0 || span >= kSpanCount) return;
  State& s = TheState();
  if (!s.queriesMade) {
    glGenQueries(kSpanCount, s.names);
    s.queriesMade = true;
  }
  EndActive(s);
  glBeginQuery(GL_TIME_ELAPSED, s.names[span]);
  s.issued[span] = true;
  s.activeSpan = span;
}

void CollectOn() {
  State& s = TheState();
  EndActive(s);
  for (int k = 0; k < kSpanCount; ++k) {
    if (!s.issued[k]) continue;
    GLuint64 ns = 0;
    glGetQueryObjectui64v(s.names[k], GL_QUERY_RESULT, &ns);
    s.sumsMs[k] += static_cast<double>(ns) / 1e6;
    s.issued[k] = false;
  }
  // Counting to 30 and starting over prints at the same frames as a running
  // count would, without ever overflowing in a long show.
  if (++s.frameCounter < kFramesPerLine) return;
  s.frameCounter = 0;
  Print(s);
  for (double& sum : s.sumsMs) sum = 0.0;
}

}  // namespace detail

bool Enabled() { return detail::enabled; }

void SetEnabledForTest(bool on) { detail::enabled = on; }

void SetOutputForTest(std::function<void(const std::string&)> sink) { TheState().sink = std::move(sink); }

void ResetForTest() {
  State& s = TheState();
  EndActive(s);
  for (int k = 0; k < kSpanCount; ++k) {
    s.issued[k] = false;
    s.sumsMs[k] = 0.0;
  }
  s.activeSpan = -1;
  s.frameCounter = 0;
}

}  // namespace PassTimer
}  // namespace vex
