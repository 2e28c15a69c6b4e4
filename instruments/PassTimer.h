// The pass timer: with FX_PASS_TIMES set when the module loads, the GPU time of
// every pass of the frame and of the whole frame, averaged over 30 frames, goes to
// the kit's diagnostics channel (stderr, and the host's log callback when it gave
// one):
//
//   passes ms: stabilise 0.412 history - mask 0.873 ... debris - frame 3.700
//
// The times come from GPU timestamps: one where the frame starts, one where its
// first pass starts and one where each pass ends, so the spans follow each other
// without overlapping, a pass that did not run has no span ("-" when it ran in none
// of the 30 frames), and the spans add up to the frame less what it did outside its
// passes (targets made and cleared). Each GL context keeps its own queries and its
// own figures (GL query objects are never shared between contexts); a second
// context's lines say which context they are about. With several instances in one
// context, each figure is the sum of their passes over the context's last 30 frame
// calls, divided by 30. It waits for the GPU at the end of every frame.
#pragma once

#include <glad/gl.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vex {

// What the timer takes from the outside world; tests switch it on and collect its
// lines themselves.
struct PassTimerEnv {
  bool enabled = false;
  std::function<void(const std::string&)> print;  // one finished line

  // FX_PASS_TIMES as the module found it when it was loaded; lines to the kit's log.
  static PassTimerEnv System();
};

class PassTimer {
 public:
  static constexpr int kFramesPerLine = 30;
  // Contexts timed at once; a host with more gets no figures for the others
  // rather than a table that grows without end.
  static constexpr int kMaxContexts = 16;

  // `spans`: the names of the spans, in the order a frame runs them.
  PassTimer(PassTimerEnv env, std::vector<std::string> spans);
  ~PassTimer();
  PassTimer(const PassTimer&) = delete;
  PassTimer& operator=(const PassTimer&) = delete;

  // The frame in the current context starts: before anything of it reaches the GPU.
  void BeginFrame() {
    if (env_.enabled) BeginFrameOn();
  }
  // Span `span` starts where the previous one of the frame ended (or here, for the
  // frame's first) and ends at EndSpan. Spans outside the list are ignored.
  void BeginSpan(int span) {
    if (env_.enabled) BeginSpanOn(span);
  }
  void EndSpan() {
    if (env_.enabled) EndSpanOn();
  }
  // After the last pass: waits for the frame's results and, at every 30th frame of
  // this context, prints the averages. Free when the timer is off.
  void EndFrame() {
    if (env_.enabled) EndFrameOn();
  }
  // Deletes the current context's queries (from Clean); its next frame makes new
  // ones. The figures being gathered stay.
  void Release();

  bool enabled() const { return env_.enabled; }
  const std::vector<std::string>& spans() const { return spans_; }

 private:
  struct Context;

  void BeginFrameOn();
  void BeginSpanOn(int span);
  void EndSpanOn();
  void EndFrameOn();
  // The current context's state, made on first use; null when there is no context
  // or the table of contexts is full.
  Context* Current();
  void Collect(Context& c);
  void Print(const Context& c) const;

  PassTimerEnv env_;
  std::vector<std::string> spans_;
  std::mutex lock_;  // guards contexts_ (and nextLabel_) only: a context is used by one thread at a time
  std::map<void*, std::unique_ptr<Context>> contexts_;
  int nextLabel_ = 1;
};

}  // namespace vex
