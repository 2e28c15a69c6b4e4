// How many frames a history-keeping pass still needs before its own previous
// output can be trusted. A pass whose history was just created (or whose input
// jumped) starts cold: its `warm` uniform is 0 and it copies the current frame
// instead of blending; after kFrames frames it runs warm (1).
#pragma once

namespace vex {

class Warmup {
 public:
  static constexpr int kFrames = 2;

  // Cold by default; Warmup::Done() for a history that has nothing to wait for.
  constexpr Warmup() = default;
  constexpr explicit Warmup(int remaining) : remaining_(remaining < 0 ? 0 : remaining) {}
  static constexpr Warmup Done() { return Warmup(0); }

  void Restart() { remaining_ = kFrames; }
  // One frame of the pass has run.
  void Step() {
    if (remaining_ > 0) --remaining_;
  }
  bool done() const { return remaining_ == 0; }
  // The pass's `warm` uniform.
  float warm() const { return done() ? 1.0f : 0.0f; }
  int remaining() const { return remaining_; }

  bool operator==(const Warmup& o) const { return remaining_ == o.remaining_; }

 private:
  int remaining_ = kFrames;
};

// Every warm-up of the frame pipeline. The motion and physics histories wait for
// their field set, which restarts them when it is created.
struct PipelineWarmups {
  Warmup stabilise;
  Warmup history;
  Warmup field;
  Warmup motion = Warmup::Done();
  Warmup physics = Warmup::Done();
};

}  // namespace vex
