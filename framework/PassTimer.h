// The pass timer: with FX_PASS_TIMES set when the module loads, the GPU time of
// eight pipeline spans, averaged over 30 frames, goes to the kit's diagnostics
// channel (stderr, and the host's log callback when it gave one). The process has
// one (ProcessPassTimer) that every instance shares, so with several instances
// each figure is the sum of their spans over the last 30 frame calls, divided by 30.
#pragma once

#include <glad/gl.h>

#include <cstdint>
#include <functional>
#include <string>

namespace vex {

enum PassSpan { kSpanStab = 0, kSpanFields, kSpanHist, kSpanPre, kSpanState, kSpanMain, kSpanBlit, kSpanDebris };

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
  static constexpr int kSpanCount = 8;
  static constexpr int kFramesPerLine = 30;

  explicit PassTimer(PassTimerEnv env);
  PassTimer(const PassTimer&) = delete;
  PassTimer& operator=(const PassTimer&) = delete;

  // Ends the running span, if any, and starts span `span`. Free when the timer is off.
  void Mark(int span) {
    if (env_.enabled) MarkOn(span);
  }
  // After the last pass: ends the running span, waits for every span's result and
  // every 30 frame calls prints the averages.
  void Collect() {
    if (env_.enabled) CollectOn();
  }
  // Deletes the queries when they belong to the current context (from Clean); the
  // next Mark makes new ones. The averages being gathered stay.
  void Release();

  bool enabled() const { return env_.enabled; }

 private:
  void MarkOn(int span);
  void CollectOn();
  void EndActive();
  void Print() const;

  PassTimerEnv env_;
  void* queryContext_ = nullptr;
  bool queriesMade_ = false;
  GLuint names_[kSpanCount] = {0};
  bool issued_[kSpanCount] = {false};
  int activeSpan_ = -1;
  double sumsMs_[kSpanCount] = {0.0};
  int32_t frameCounter_ = 0;
};

// The timer every instance of the process shares, switched by FX_PASS_TIMES.
PassTimer& ProcessPassTimer();

}  // namespace vex
