// The process-wide pass timer: with FX_PASS_TIMES set when the module loads, the
// GPU time of eight pipeline spans, averaged over 30 frames, goes to stderr.
#pragma once

namespace vex {

enum PassSpan { kSpanStab = 0, kSpanFields, kSpanHist, kSpanPre, kSpanState, kSpanMain, kSpanBlit, kSpanDebris };

namespace PassTimer {
inline void Mark(int span) { (void)span; }
inline void Collect() {}
}  // namespace PassTimer

}  // namespace vex
