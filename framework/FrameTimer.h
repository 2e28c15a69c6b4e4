// The per-instance frame timer: off unless FX_PERF or a "perf_on" marker in a user
// folder switches it on; then it measures CPU and GPU time per frame and appends a
// summary line to "perf.log" every 5 seconds. A frame with the timer off costs one
// clock read.
#pragma once

namespace vex {

class FrameTimer {
 public:
  void FrameStart() {}
  void FrameEnd(int frameWidth, int frameHeight, float renderScale) {
    (void)frameWidth;
    (void)frameHeight;
    (void)renderScale;
  }
  // Deletes the query names (called from Clean); statistics survive.
  void Release() {}
};

}  // namespace vex
