#include "host/PassSpans.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>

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

StderrCapture::~StderrCapture() {
  End();
  if (file_ >= 0) close(file_);
}

bool StderrCapture::Open() {
  FILE* f = tmpfile();
  if (!f) return false;
  file_ = dup(fileno(f));
  fclose(f);
  return file_ >= 0;
}

void StderrCapture::Begin() {
  if (file_ < 0 || saved_ >= 0) return;
  std::fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  if (saved_ >= 0) dup2(file_, STDERR_FILENO);
}

void StderrCapture::End() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
}

std::string StderrCapture::TakeLines() {
  if (file_ < 0) return {};
  char buf[4096];
  for (;;) {
    const ssize_t n = pread(file_, buf, sizeof(buf), readPos_);
    if (n <= 0) break;
    pending_.append(buf, static_cast<size_t>(n));
    readPos_ += n;
  }
  const size_t end = pending_.rfind('\n');
  if (end == std::string::npos) return {};
  std::string lines = pending_.substr(0, end + 1);
  pending_.erase(0, end + 1);
  return lines;
}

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
