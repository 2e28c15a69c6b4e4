#include "instruments/PassTimer.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "gl/GLContextKey.h"
#include "gl/Log.h"

namespace vex {

namespace {
// Read when the module is loaded, as documented: a later change of the variable
// does not switch the timer.
const bool gPassTimesAtLoad = std::getenv("FX_PASS_TIMES") != nullptr;
}  // namespace

// One context's queries and figures. The timestamps of a frame, in the order they
// are written: the frame's start, the first span's start, then one at the end of
// each span that ran; `marks` says which span each end belongs to.
struct PassTimer::Context {
  int label = 0;              // 1 for the first context the process timed, 2 for the next...
  std::vector<GLuint> names;  // frame start, first span start, one end per span, frame end
  bool made = false;
  bool used = false;  // a frame has run with these names
  bool inFrame = false;
  int written = 0;  // timestamps written this frame
  int openSpan = -1;
  std::vector<int> marks;      // span of each end timestamp, in order
  std::vector<double> sumsMs;  // per span, over the window
  std::vector<int> runs;       // frames of the window in which the span ran
  double frameSumMs = 0.0;
  int frames = 0;
};

PassTimerEnv PassTimerEnv::System() {
  PassTimerEnv env;
  env.enabled = gPassTimesAtLoad;
  env.print = [](const std::string& line) { ffglkit::Log(line); };
  return env;
}

PassTimer::PassTimer(PassTimerEnv env, std::vector<std::string> spans)
    : env_(std::move(env)), spans_(std::move(spans)) {}

PassTimer::~PassTimer() = default;

PassTimer::Context* PassTimer::Current() {
  void* key = ffglkit::CurrentGLContextKey();
  if (key == nullptr) return nullptr;
  std::lock_guard<std::mutex> hold(lock_);
  auto it = contexts_.find(key);
  if (it != contexts_.end()) return it->second.get();
  if (static_cast<int>(contexts_.size()) >= kMaxContexts) return nullptr;
  auto c = std::make_unique<Context>();
  c->label = nextLabel_++;
  c->names.assign(spans_.size() + 3, 0u);
  c->sumsMs.assign(spans_.size(), 0.0);
  c->runs.assign(spans_.size(), 0);
  return contexts_.emplace(key, std::move(c)).first->second.get();
}

void PassTimer::BeginFrameOn() {
  Context* c = Current();
  if (c == nullptr) return;
  // Names that are no longer query objects belong to a context that is gone and
  // whose handle came back for this one: they are not ours to use here.
  if (c->made && c->used && !glIsQuery(c->names[0])) c->made = false;
  if (!c->made) {
    glGenQueries(static_cast<GLsizei>(c->names.size()), c->names.data());
    c->made = true;
    c->used = false;
  }
  c->inFrame = true;
  c->openSpan = -1;
  c->marks.clear();
  glQueryCounter(c->names[0], GL_TIMESTAMP);
  c->written = 1;
}

void PassTimer::BeginSpanOn(int span) {
  if (span < 0 || span >= static_cast<int>(spans_.size())) return;
  Context* c = Current();
  if (c == nullptr || !c->inFrame || c->openSpan >= 0) return;
  if (c->written == 1) glQueryCounter(c->names[c->written++], GL_TIMESTAMP);
  c->openSpan = span;
}

void PassTimer::EndSpanOn() {
  Context* c = Current();
  if (c == nullptr || !c->inFrame || c->openSpan < 0) return;
  // One end per span at most; the last name is kept for the frame's end.
  if (c->written + 1 < static_cast<int>(c->names.size())) {
    glQueryCounter(c->names[c->written++], GL_TIMESTAMP);
    c->marks.push_back(c->openSpan);
  }
  c->openSpan = -1;
}

void PassTimer::EndFrameOn() {
  Context* c = Current();
  if (c == nullptr || !c->inFrame) return;
  EndSpanOn();
  glQueryCounter(c->names[c->written++], GL_TIMESTAMP);
  c->inFrame = false;
  c->used = true;
  Collect(*c);
}

void PassTimer::Collect(Context& c) {
  std::vector<GLuint64> ns(static_cast<size_t>(c.written), 0);
  for (int i = 0; i < c.written; ++i) glGetQueryObjectui64v(c.names[i], GL_QUERY_RESULT, &ns[i]);
  auto ms = [](GLuint64 from, GLuint64 to) { return to > from ? static_cast<double>(to - from) / 1e6 : 0.0; };
  c.frameSumMs += ms(ns.front(), ns.back());
  // End k (timestamp 2 + k) closes the span that began at the timestamp before it.
  for (size_t k = 0; k < c.marks.size(); ++k) {
    const size_t span = static_cast<size_t>(c.marks[k]);
    c.sumsMs[span] += ms(ns[1 + k], ns[2 + k]);
    ++c.runs[span];
  }
  // Counting to 30 and starting over prints at the same frames as a running
  // count would, without ever overflowing in a long show.
  if (++c.frames < kFramesPerLine) return;
  Print(c);
  c.frames = 0;
  c.frameSumMs = 0.0;
  for (double& sum : c.sumsMs) sum = 0.0;
  for (int& n : c.runs) n = 0;
}

void PassTimer::Print(const Context& c) const {
  if (!env_.print) return;
  const double n = kFramesPerLine;
  char figure[32];
  std::string line = "passes ms";
  if (c.label > 1) line += " (context " + std::to_string(c.label) + ")";
  line += ":";
  for (size_t k = 0; k < spans_.size(); ++k) {
    if (c.runs[k] == 0) {
      line += " " + spans_[k] + " -";
      continue;
    }
    std::snprintf(figure, sizeof(figure), " %.3f", c.sumsMs[k] / n);
    line += " " + spans_[k] + figure;
  }
  std::snprintf(figure, sizeof(figure), " %.3f", c.frameSumMs / n);
  line += std::string(" frame") + figure + "\n";
  env_.print(line);
}

void PassTimer::Release() {
  if (!env_.enabled) return;
  void* key = ffglkit::CurrentGLContextKey();
  std::lock_guard<std::mutex> hold(lock_);
  auto it = contexts_.find(key);
  if (it == contexts_.end() || !it->second->made) return;
  Context& c = *it->second;
  glDeleteQueries(static_cast<GLsizei>(c.names.size()), c.names.data());
  for (GLuint& name : c.names) name = 0;
  c.made = false;
  c.used = false;
  c.inFrame = false;
  c.openSpan = -1;
}

}  // namespace vex
