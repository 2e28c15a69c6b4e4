/*
 * Paces progress output by a clock. Update stays silent for the first second, then draws at most
 * once per interval: a bar redrawn with a carriage return, or one full line per update. The clock
 * can be replaced, and SetClock also restarts the start time. Finish erases the bar's line only
 * when a bar was drawn.
 */
#include "host/ProgressBar.h"

#include <unistd.h>

namespace vexhost {

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr double kQuietStart = 1.0;    // seconds before anything shows
constexpr double kBarInterval = 0.1;   // a bar redraws ten times a second at most
constexpr double kLineInterval = 5.0;  // a log gets a line every five seconds

}  // namespace

ProgressBar::Style ProgressBar::StyleForStderr() { return isatty(2) ? Style::Bar : Style::Lines; }

// A total of zero or less forces Off, which also keeps DrawBar and PrintLine from dividing by
// total_.
ProgressBar::ProgressBar(Style style, int total, std::string label)
    : style_(total > 0 ? style : Style::Off), total_(total), label_(std::move(label)), now_(&SteadySeconds) {
  start_ = now_();
}

void ProgressBar::SetClock(std::function<double()> now) {
  now_ = std::move(now);
  start_ = now_();
}

void ProgressBar::Update(int done) {
  if (style_ == Style::Off) return;
  const double now = now_();
  const double elapsed = now - start_;
  if (elapsed < kQuietStart) return;
  const double interval = style_ == Style::Bar ? kBarInterval : kLineInterval;
  // In bar style the final update, with done equal to total, draws even inside the interval, so
  // the bar ends full; lines never bypass the interval.
  if (lastDraw_ >= 0.0 && now - lastDraw_ < interval && (style_ == Style::Lines || done < total_)) return;
  lastDraw_ = now;
  if (style_ == Style::Bar)
    DrawBar(done, elapsed);
  else
    PrintLine(done, elapsed);
}

void ProgressBar::DrawBar(int done, double elapsed) {
  drawn_ = true;
  constexpr int kWidth = 30;
  // With 15 of 60 done the bar has 15*30/60 = 7 filled cells; the long long product keeps done*30
  // from overflowing int.
  const int filled = static_cast<int>(static_cast<long long>(done) * kWidth / total_);
  char bar[kWidth + 1];
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = '\0';
  const double fps = elapsed > 0.0 ? done / elapsed : 0.0;
  // At 40 frames in 4 s the rate is 10 fps, and 60 frames left of 100 give 6 s.
  const double eta = fps > 0.0 ? (total_ - done) / fps : 0.0;
  std::fprintf(out_, "\r%s [%s] %d/%d  %.1f fps  %3.0fs left ", label_.c_str(), bar, done, total_, fps, eta);
  std::fflush(out_);
}

void ProgressBar::PrintLine(int done, double elapsed) {
  const double fps = elapsed > 0.0 ? done / elapsed : 0.0;
  const double eta = fps > 0.0 ? (total_ - done) / fps : 0.0;
  std::fprintf(out_, "%s: %d/%d frames (%d%%), %.1f fps, %.0f s left\n", label_.c_str(), done, total_,
               static_cast<int>(100LL * done / total_), fps, eta);
  std::fflush(out_);
}

void ProgressBar::Finish() {
  if (!drawn_) return;
  // The carriage return and the ANSI "erase to end of line" code wipe the bar so later messages
  // start on a clean line.
  std::fprintf(out_, "\r\033[K");
  std::fflush(out_);
  drawn_ = false;
}

}  // namespace vexhost
