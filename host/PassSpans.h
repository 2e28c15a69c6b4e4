// Where a frame of the plugin goes: the plugin's pass timer (switched on by
// FX_PASS_TIMES when the module loads) sends one line every 30 frame calls, with
// the GPU time of each of its passes and of the whole frame, through the host's log
// callback as well as to its standard error stream:
//
//   passes ms: stabilise 0.412 history - mask 0.873 ... debris - frame 3.700
//
// The names are the plugin's own (its pass table); "-" marks a pass that ran in
// none of the 30 frames. --bench takes those lines from its callback and averages
// the ones that cover measured frames only.
#pragma once

#include <string>
#include <vector>

#include "host/PluginLoader.h"

namespace vexhost {

// One timer line: the passes in the line's order, their ms per frame (a negative
// figure for "-") and the frame's own total.
struct PassLine {
  std::vector<std::string> names;
  std::vector<double> ms;
  double frameMs = 0.0;
};

// "passes ms: NAME FIGURE ... frame FIGURE", optionally "passes ms (context N): ...";
// anything else is not a timer line.
bool ParsePassLine(const std::string& line, PassLine* out);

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

// Timer lines, each the mean of the 30 frame calls before it, kept only when all 30
// were measured frames (after the warm-up), averaged pass by pass. The passes are
// those of the first line kept; a line with other passes is left out.
class SpanAverager {
 public:
  explicit SpanAverager(int warmupCalls) : warmupCalls_(warmupCalls) {}
  // `text` arrived during frame call number `call` (counted from 1).
  void Feed(const std::string& text, int call, std::string* otherText);
  int Lines() const { return lines_; }
  int FramesCovered() const { return lines_ * 30; }
  // The mean of the kept lines: a pass that ran in none of their frames keeps a
  // negative figure ("-").
  PassLine Mean() const;

 private:
  int warmupCalls_;
  int lines_ = 0;
  PassLine sums_;
  std::vector<bool> ran_;
};

}  // namespace vexhost
