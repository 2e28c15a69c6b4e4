#include "host/ProgressBar.h"

#include <cstdio>

namespace vexhost {

ProgressBar::ProgressBar(bool enabled, int total, std::string label)
    : enabled_(enabled && total > 0), total_(total), label_(std::move(label)), start_(Clock::now()) {}

void ProgressBar::Update(int done) {
  if (!enabled_) return;
  const auto now = Clock::now();
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  if (elapsed < 1.0) return;
  if (drawn_ && now - lastDraw_ < std::chrono::milliseconds(100) && done < total_) return;
  lastDraw_ = now;
  drawn_ = true;
  constexpr int kWidth = 30;
  const int filled = static_cast<int>(static_cast<long long>(done) * kWidth / total_);
  char bar[kWidth + 1];
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = '\0';
  const double fps = elapsed > 0.0 ? done / elapsed : 0.0;
  const double eta = fps > 0.0 ? (total_ - done) / fps : 0.0;
  std::fprintf(stderr, "\r%s [%s] %d/%d  %.1f fps  %3.0fs left ", label_.c_str(), bar, done, total_, fps, eta);
  std::fflush(stderr);
}

void ProgressBar::Finish() {
  if (!drawn_) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  drawn_ = false;
}

}  // namespace vexhost
