// The process-wide pass timer: with FX_PASS_TIMES set when the module loads, the
// GPU time of eight pipeline spans, averaged over 30 frames, goes to stderr.
// Every instance shares it, so with several instances each figure is the sum of
// their spans over the last 30 frame calls, divided by 30.
#pragma once

#include <functional>
#include <string>

namespace vex {

enum PassSpan { kSpanStab = 0, kSpanFields, kSpanHist, kSpanPre, kSpanState, kSpanMain, kSpanBlit, kSpanDebris };

namespace PassTimer {

constexpr int kSpanCount = 8;
constexpr int kFramesPerLine = 30;

namespace detail {
// FX_PASS_TIMES as the module found it when it was loaded.
extern bool enabled;
void MarkOn(int span);
void CollectOn();
}  // namespace detail

// Ends the running span, if any, and starts span `span`. Free when the timer is off.
inline void Mark(int span) {
  if (detail::enabled) detail::MarkOn(span);
}
// After the last pass: ends the running span, waits for every span's result and
// every 30 frame calls prints the averages.
inline void Collect() {
  if (detail::enabled) detail::CollectOn();
}

bool Enabled();

// For tests only: switch the timer regardless of the environment, send its lines
// somewhere other than stderr (an empty sink restores stderr), and start counting
// afresh (counter, sums and issued flags; the query names stay).
void SetEnabledForTest(bool on);
void SetOutputForTest(std::function<void(const std::string&)> sink);
void ResetForTest();

}  // namespace PassTimer

}  // namespace vex
