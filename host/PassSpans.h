// Where a frame of the plugin goes: the plugin's pass timer (switched on by
// FX_PASS_TIMES when the module loads) writes one line of eight GPU span averages
// to the standard error stream every 30 frame calls. --bench catches those lines
// around the plugin's own process calls and averages the ones that cover measured
// frames only.
#pragma once

#include <array>
#include <string>

namespace vexhost {

constexpr int kPassSpanCount = 8;
using PassSpanMs = std::array<double, kPassSpanCount>;
extern const char* const kPassSpanNames[kPassSpanCount];

// "passes ms: stab 1.0 fields 2.0 ..." with the eight spans in the timer's order;
// anything else is not a span line.
bool ParsePassLine(const std::string& line, PassSpanMs* spans);

// The standard error stream sent into an unnamed file for the length of a call, so
// the timer's lines can be read back; lines that are not the timer's go on to the
// real stream.
class StderrCapture {
 public:
  StderrCapture() = default;
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  ~StderrCapture();

  bool Open();
  void Begin();
  void End();
  // The complete lines written since the last call; text after the last newline
  // waits for the next.
  std::string TakeLines();

 private:
  int file_ = -1;
  int saved_ = -1;
  long long readPos_ = 0;
  std::string pending_;
};

// Span lines, each the mean of the 30 frame calls before it, kept only when all 30
// were measured frames (after the warm-up).
class SpanAverager {
 public:
  explicit SpanAverager(int warmupCalls) : warmupCalls_(warmupCalls) {}
  // `text` arrived during frame call number `call` (counted from 1).
  void Feed(const std::string& text, int call, std::string* otherText);
  int Lines() const { return lines_; }
  int FramesCovered() const { return lines_ * 30; }
  PassSpanMs Mean() const;

 private:
  int warmupCalls_;
  int lines_ = 0;
  PassSpanMs sums_{};
};

}  // namespace vexhost
