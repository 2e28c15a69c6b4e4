// What the headless host itself costs per frame, apart from the plugin: drawing the
// synthetic performer, the alpha conversions, PNG encoding and the GL state check
// that runs after every plugin call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "host/EglContext.h"
#include "host/HostStateCheck.h"
#include "host/Image.h"
#include "host/PngIo.h"
#include "host/SyntheticPerformer.h"

namespace {

using vexhost::Image;
using vexhost::SyntheticPerformer;

// Renders the alpha variant at the size given by the two arguments. t advances one 30 fps frame
// per iteration, and DoNotOptimize keeps the returned image from being discarded.
void BM_PerformerFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  double t = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SyntheticPerformer::Render(w, h, t, SyntheticPerformer::Variant::Alpha));
    t += 1.0 / 30.0;
  }
}
BENCHMARK(BM_PerformerFrame)->Args({480, 270})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_PremultiplyAndBack(benchmark::State& state) {
  // Rendered once outside the loop, so only the premultiply and unpremultiply round trip is timed.
  const Image frame = SyntheticPerformer::Render(1920, 1080, 1.0, SyntheticPerformer::Variant::Alpha);
  for (auto _ : state) benchmark::DoNotOptimize(vexhost::Unpremultiply(vexhost::Premultiply(frame)));
}
BENCHMARK(BM_PremultiplyAndBack)->Unit(benchmark::kMillisecond);

void BM_WritePng(benchmark::State& state) {
  const Image frame = SyntheticPerformer::Render(480, 270, 1.0, SyntheticPerformer::Variant::Alpha);
  // The process id keeps concurrent runs from writing the same file. The file is removed once,
  // after all iterations.
  const std::string path = "/tmp/vexhost-bench-" + std::to_string(getpid()) + ".png";
  std::string error;
  for (auto _ : state)
    if (!vexhost::WritePngAtomic(path, frame, &error)) state.SkipWithError(error.c_str());
  std::remove(path.c_str());
}
BENCHMARK(BM_WritePng)->Unit(benchmark::kMillisecond);

void BM_HostStateCheck(benchmark::State& state) {
  vexhost::EglContext context;
  std::string error;
  if (!context.Create(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // A 1x1 viewport is applied to the context before timing, so each timed check compares against
  // the state the context already holds.
  vexhost::HostGLState expected;
  expected.viewport[2] = 1;
  expected.viewport[3] = 1;
  vexhost::RestoreHostState(expected);
  for (auto _ : state) benchmark::DoNotOptimize(vexhost::CheckHostState(expected));
  // Reached only when creation succeeded; the early return above never made a context.
  context.Destroy();
}
BENCHMARK(BM_HostStateCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
