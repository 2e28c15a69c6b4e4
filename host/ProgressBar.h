// A one-line progress bar on standard error. It stays silent for the first second,
// so short renders print nothing, and redraws at most ten times a second.
#pragma once

#include <chrono>
#include <string>

namespace vexhost {

class ProgressBar {
 public:
  // enabled: whether the bar may be drawn at all (e.g. standard error is a terminal).
  ProgressBar(bool enabled, int total, std::string label);
  void Update(int done);
  // Clears the line when a bar was drawn.
  void Finish();

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  int total_;
  std::string label_;
  Clock::time_point start_;
  Clock::time_point lastDraw_;
  bool drawn_ = false;
};

}  // namespace vexhost
