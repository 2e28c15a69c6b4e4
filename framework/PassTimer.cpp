#include "framework/PassTimer.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "ffgl/GLContextKey.h"
#include "ffgl/Log.h"

namespace vex {

namespace {
// Read when the module is loaded, as documented: a later change of the variable
// does not switch the timer.
const bool gPassTimesAtLoad = std::getenv("FX_PASS_TIMES") != nullptr;
}  // namespace

PassTimerEnv PassTimerEnv::System() {
  PassTimerEnv env;
  env.enabled = gPassTimesAtLoad;
  env.print = [](const std::string& line) { ffglkit::Log(line); };
  return env;
}

PassTimer::PassTimer(PassTimerEnv env) : env_(std::move(env)) {}

PassTimer& ProcessPassTimer() {
  static PassTimer timer(PassTimerEnv::System());
  return timer;
}

void PassTimer::EndActive() {
  if (activeSpan_ < 0) return;
  glEndQuery(GL_TIME_ELAPSED);
  activeSpan_ = -1;
}

void PassTimer::Print() const {
  char line[256];
  const double n = kFramesPerLine;
  std::snprintf(line, sizeof(line),
                "passes ms: stab %.3f fields %.3f hist %.3f pre %.3f state %.3f main %.3f blit %.3f debris %.3f\n",
                sumsMs_[0] / n, sumsMs_[1] / n, sumsMs_[2] / n, sumsMs_[3] / n, sumsMs_[4] / n, sumsMs_[5] / n,
                sumsMs_[6] / n, sumsMs_[7] / n);
  if (env_.print) env_.print(line);
}

void PassTimer::MarkOn(int span) {
  if (span < 0 || span >= kSpanCount) return;
  if (!queriesMade_) {
    glGenQueries(kSpanCount, names_);
    queriesMade_ = true;
    queryContext_ = ffglkit::CurrentGLContextKey();
  }
  EndActive();
  glBeginQuery(GL_TIME_ELAPSED, names_[span]);
  issued_[span] = true;
  activeSpan_ = span;
}

void PassTimer::CollectOn() {
  EndActive();
  for (int k = 0; k < kSpanCount; ++k) {
    if (!issued_[k]) continue;
    GLuint64 ns = 0;
    glGetQueryObjectui64v(names_[k], GL_QUERY_RESULT, &ns);
    sumsMs_[k] += static_cast<double>(ns) / 1e6;
    issued_[k] = false;
  }
  // Counting to 30 and starting over prints at the same frames as a running
  // count would, without ever overflowing in a long show.
  if (++frameCounter_ < kFramesPerLine) return;
  frameCounter_ = 0;
  Print();
  for (double& sum : sumsMs_) sum = 0.0;
}

void PassTimer::Release() {
  // Names of another context are not ours to delete from this one.
  if (!queriesMade_ || queryContext_ != ffglkit::CurrentGLContextKey()) return;
  EndActive();
  glDeleteQueries(kSpanCount, names_);
  for (int k = 0; k < kSpanCount; ++k) {
    names_[k] = 0;
    issued_[k] = false;
  }
  queriesMade_ = false;
  queryContext_ = nullptr;
}

}  // namespace vex
