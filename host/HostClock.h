// The host's clock: frame n is shown at n / fps seconds, and the beat info follows
// from the tempo with four beats to the bar.
#pragma once

#include <cmath>

namespace vexhost {

inline double HostTimeOf(long long frame, double fps) { return static_cast<double>(frame) / fps; }

// Position inside the current 4/4 bar, 0 to 1.
inline float BarPhaseAt(double seconds, double bpm) {
  const double bars = seconds * bpm / 60.0 / 4.0;
  return static_cast<float>(bars - std::floor(bars));
}

}  // namespace vexhost
