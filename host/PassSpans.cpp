#include "host/PassSpans.h"

#include <sstream>
#include <utility>

namespace vexhost {

const char* const kPassSpanNames[kPassSpanCount] = {"stab", "fields", "hist", "pre", "state", "main", "blit", "debris"};

bool ParsePassLine(const std::string& line, PassSpanMs* spans) {
  static const char kPrefix[] = "passes ms:";
  if (line.rfind(kPrefix, 0) != 0) return false;
  std::istringstream in(line.substr(sizeof(kPrefix) - 1));
  PassSpanMs got{};
  for (int k = 0; k < kPassSpanCount; ++k) {
    std::string name;
    double ms = 0.0;
    if (!(in >> name >> ms) || name != kPassSpanNames[k]) return false;
    got[k] = ms;
  }
  *spans = got;
  return true;
}

PassTimerLines::PassTimerLines() : previous_(PluginLoader::CurrentLogSink()) {
  PluginLoader::SetLogSink([this](const char* message) {
    PassSpanMs spans;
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
    PassSpanMs spans;
    if (!ParsePassLine(line, &spans)) {
      if (otherText) *otherText += line + "\n";
      continue;
    }
    // The line closes the 30 calls up to this one; a window that reaches into the
    // warm-up would mix first-frame costs (program builds, new targets) in.
    if (call - 29 <= warmupCalls_) continue;
    for (int k = 0; k < kPassSpanCount; ++k) sums_[k] += spans[k];
    ++lines_;
  }
}

PassSpanMs SpanAverager::Mean() const {
  PassSpanMs mean{};
  if (lines_ == 0) return mean;
  for (int k = 0; k < kPassSpanCount; ++k) mean[k] = sums_[k] / lines_;
  return mean;
}

}  // namespace vexhost
