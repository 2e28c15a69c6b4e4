// Where a frame of the plugin goes: the plugin's pass timer (switched on by
// FX_PASS_TIMES when the module loads) sends one line of eight GPU span averages
// every 30 frame calls, through the host's log callback as well as to its standard
// error stream. --bench takes those lines from its callback and averages the ones
// that cover measured frames only.
#pragma once

#include <array>
#include <string>

#include "host/PluginLoader.h"

namespace vexhost {

constexpr int kPassSpanCount = 8;
using PassSpanMs = std::array<double, kPassSpanCount>;
extern const char* const kPassSpanNames[kPassSpanCount];

// "passes ms: stab 1.0 fields 2.0 ..." with the eight spans in the timer's order;
// anything else is not a span line.
bool ParsePassLine(const std::string& line, PassSpanMs* spans);

// The pass timer's lines as the plugin sends them through the host's log callback,
// gathered while the object lives; every other message goes on to the sink that was
// there before (and comes back when the object ends).
class PassTimerLines {
 public:
  PassTimerLines();
  ~PassTimerLines();
  PassTimerLines(const PassTimerLines&) = delete;
  PassTimerLines& operator=(const PassTimerLines&) = delete;

  // The timer's lines received since the last call, one per line.
  std::string Take();

 private:
  PluginLoader::LogSink previous_;
  std::string lines_;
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
