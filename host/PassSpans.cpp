/*
 * Captures the plugin's pass-timer lines and averages them. PassTimerLines installs itself as the
 * process-wide log sink while it lives, keeps the lines ParsePassLine accepts and forwards the
 * rest. SpanAverager takes that text, together with the frame call it arrived on, and sums each
 * pass over lines clear of the warm-up.
 */
#include "host/PassSpans.h"

#include <cmath>
#include <sstream>
#include <string>
#include <utility>

namespace vexhost {

bool ParsePassLine(const std::string& line, PassLine* out) {
  static const char kPrefix[] = "passes ms";
  if (line.rfind(kPrefix, 0) != 0) return false;
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  // Whatever sits between the prefix and the first colon must be empty or start with " (context "
  // and end with ')'; nothing between is checked.
  const std::string context = line.substr(sizeof(kPrefix) - 1, colon - (sizeof(kPrefix) - 1));
  if (!context.empty() && (context.rfind(" (context ", 0) != 0 || context.back() != ')')) return false;

  std::istringstream in(line.substr(colon + 1));
  PassLine got;
  std::string name, figure;
  bool frame = false;
  // Tokens come in name/figure pairs: "passes ms: a 0.4 b - frame 3.7" gives names a and b,
  // figures 0.4 and -1, and a frame total of 3.7.
  while (in >> name) {
    if (frame || !(in >> figure)) return false;  // nothing may follow the frame's figure
    double ms = -1.0;
    if (figure != "-") {
      size_t used = 0;
      try {
        ms = std::stod(figure, &used);
      } catch (...) {
        return false;
      }
      if (used != figure.size() || !std::isfinite(ms) || ms < 0.0) return false;
    }
    if (name == "frame") {
      if (ms < 0.0) return false;
      got.frameMs = ms;
      frame = true;
    } else {
      got.names.push_back(name);
      got.ms.push_back(ms);
    }
  }
  if (!frame || got.names.empty()) return false;
  *out = std::move(got);
  return true;
}

PassTimerLines::PassTimerLines() : previous_(PluginLoader::CurrentLogSink()) {
  // The lambda holds this, which is why the object cannot be copied and why the destructor must
  // put the previous sink back.
  PluginLoader::SetLogSink([this](const char* message) {
    PassLine spans;
    if (ParsePassLine(message, &spans)) {
      lines_ += message;
      if (lines_.back() != '\n') lines_ += '\n';
    } else if (previous_) {
      previous_(message);
    }
  });
}

PassTimerLines::~PassTimerLines() { PluginLoader::SetLogSink(previous_); }

std::string PassTimerLines::Take() { return std::exchange(lines_, std::string()); }

void SpanAverager::Feed(const std::string& text, int call, std::string* otherText) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    PassLine spans;
    if (!ParsePassLine(line, &spans)) {
      if (otherText) *otherText += line + "\n";
      continue;
    }
    // The line closes the 30 calls up to this one; a window that reaches into the
    // warm-up would mix first-frame costs (program builds, new targets) in.
    if (call - 29 <= warmupCalls_) continue;
    if (lines_ == 0) {
      sums_.names = spans.names;
      sums_.ms.assign(spans.names.size(), 0.0);
      ran_.assign(spans.names.size(), false);
    } else if (spans.names != sums_.names) {
      continue;
    }
    for (size_t k = 0; k < spans.ms.size(); ++k) {
      if (spans.ms[k] < 0.0) continue;  // did not run: nothing to add
      sums_.ms[k] += spans.ms[k];
      ran_[k] = true;
    }
    sums_.frameMs += spans.frameMs;
    ++lines_;
  }
}

PassLine SpanAverager::Mean() const {
  PassLine mean = sums_;
  if (lines_ == 0) return mean;
  // Each pass is divided by every kept line, so lines where it showed "-" count as zero: 0.4 and
  // "-" average to 0.2.
  for (size_t k = 0; k < mean.ms.size(); ++k) mean.ms[k] = ran_[k] ? sums_.ms[k] / lines_ : -1.0;
  mean.frameMs = sums_.frameMs / lines_;
  return mean;
}

}  // namespace vexhost
