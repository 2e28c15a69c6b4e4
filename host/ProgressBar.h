// Progress of a long render on standard error: a bar redrawn in place on a
// terminal, or a plain line every few seconds when standard error is a file or a
// pipe (a log then holds readable lines, not carriage returns). Silent for the
// first second, so short renders print nothing.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace vexhost {

class ProgressBar {
 public:
  enum class Style { Off, Bar, Lines };
  // The style for standard error as it is: a bar on a terminal, lines otherwise.
  static Style StyleForStderr();

  ProgressBar(Style style, int total, std::string label);
  void Update(int done);
  // Clears the bar's line when one was drawn.
  void Finish();

  // For tests: where the text goes and the clock (seconds) it is paced by.
  void SetOutput(std::FILE* out) { out_ = out; }
  void SetClock(std::function<double()> now);

 private:
  void DrawBar(int done, double elapsed);
  void PrintLine(int done, double elapsed);

  Style style_;
  int total_;
  std::string label_;
  std::FILE* out_ = stderr;
  std::function<double()> now_;
  double start_ = 0.0;
  double lastDraw_ = -1.0;
  bool drawn_ = false;
};

}  // namespace vexhost
