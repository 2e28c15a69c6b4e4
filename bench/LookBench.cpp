// What a whole frame of the default look costs, through the plugin's own entry
// point as a host calls it: the synthetic performer (keyed, on transparency) at
// 640x360, 360x640 and 1920x1080, a warm-up that lets the analysis settle, then frames of
// moving input. The frames are deterministic, so two builds run the same scenes.
//
// llvmpipe rasterises on the benchmark's own thread (LP_NUM_THREADS=0, set before
// the context is made): the CPU column is then the work itself, which stays steady
// on a shared machine where the wall time does not. Set VEX_LOOK_BENCH_PLUGIN to
// time another build of the plugin with the same scenes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "host/HostSession.h"
#include "host/SyntheticPerformer.h"

namespace {

using vexhost::HostSession;
using vexhost::Image;
using vexhost::JobResult;
using vexhost::SyntheticPerformer;

constexpr int kWarmupFrames = 30;
constexpr int kTimedFrames = 30;
constexpr double kFps = 30.0;
constexpr double kBpm = 120.0;

std::string PluginPath() {
  const char* other = std::getenv("VEX_LOOK_BENCH_PLUGIN");
  return other != nullptr && *other != '\0' ? other : VEX_LOOK_BENCH_DEFAULT_PLUGIN;
}

// One plugin instance at one frame size; drawing and uploading the input is not timed.
class LookRun {
 public:
  std::string Start(int width, int height) {
    setenv("LP_NUM_THREADS", "0", 1);
    JobResult r = session_.LoadPlugin(&session_.plugin, PluginPath());
    if (!r.code) r = session_.StartGL();
    if (!r.code) r = session_.CreateRunner(width, height);
    if (!r.code) r = session_.Instantiate(&session_.plugin, &instance_);
    if (r.code) return r.message.empty() ? "could not start the plugin" : r.message;
    width_ = width;
    height_ = height;
    return {};
  }

  // Uploads the input of frame k and readies the host's calls before it.
  bool Prepare(int k) {
    std::string error;
    const Image input = SyntheticPerformer::Render(width_, height_, k / kFps, SyntheticPerformer::Variant::Alpha);
    if (!session_.runner.UploadInput(input, &error)) return false;
    session_.PrepareFrame(&session_.plugin, instance_, k, kFps, kBpm);
    glFinish();
    return true;
  }

  bool Process(int k) {
    const bool ok = session_.ProcessFrame(&session_.plugin, instance_, k).code == 0;
    glFinish();
    return ok;
  }

 private:
  HostSession session_;
  ffgl::FFInstanceID instance_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

void BM_DefaultLook(benchmark::State& state) {
  LookRun run;
  const std::string error = run.Start(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  int k = 0;
  for (; k < kWarmupFrames; ++k)
    if (!run.Prepare(k) || !run.Process(k)) {
      state.SkipWithError("a warm-up frame failed");
      return;
    }
  for (auto _ : state) {
    state.PauseTiming();
    const bool prepared = run.Prepare(k);
    state.ResumeTiming();
    if (!prepared || !run.Process(k)) {
      state.SkipWithError("a frame failed");
      break;
    }
    ++k;
  }
}
BENCHMARK(BM_DefaultLook)
    ->Args({640, 360})
    ->Args({360, 640})
    ->Args({1920, 1080})
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
