#include "host/BenchJob.h"

#include <glad/gl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "host/HostSession.h"
#include "host/Interrupt.h"
#include "host/PassSpans.h"
#include "host/SourceFactory.h"

namespace vexhost {

namespace {
constexpr const char* kBaselineFile = "vex_passthrough.so";

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}
}  // namespace

TimingStats Summarise(std::vector<double> ms) {
  TimingStats s;
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  const size_t n = ms.size();
  s.median = n % 2 ? ms[n / 2] : 0.5 * (ms[n / 2 - 1] + ms[n / 2]);
  s.min = ms.front();
  s.max = ms.back();
  return s;
}

namespace {

// Everything one bench run holds between its steps.
struct BenchRun {
  explicit BenchRun(const HostOptions& options) : o(options), spans(options.warmup) {}
  const HostOptions& o;
  HostSession session;
  OpenedSource input;
  ffgl::FFInstanceID plugin = nullptr;
  ffgl::FFInstanceID base = nullptr;
  bool haveBaseline = false;
  std::vector<double> pluginMs, baseMs;
  PassTimerLines timerLines;  // from the host's log callback, for the whole run
  SpanAverager spans;
};

// The pass timer reads its switch when the module is loaded, so it is set before the
// plugin is opened.
void SwitchOnPassTimer() { setenv("FX_PASS_TIMES", "1", 1); }

// Frame calls needed before the first 30-call window that holds measured frames only.
int FramesForSpans(int warmup) { return 30 * ((warmup + 30 + 29) / 30) - warmup; }

// The plugin, and the baseline: given explicitly it must load; the default one may be
// missing, and then the plugin is timed alone.
JobResult LoadBenchPlugins(BenchRun& run) {
  const HostOptions& o = run.o;
  SwitchOnPassTimer();
  JobResult r = run.session.LoadPlugin(&run.session.plugin, o.pluginPath);
  if (r.code) return r;
  const std::string baselinePath = o.baseline.empty() ? NextToExecutable(kBaselineFile) : o.baseline;
  if (!o.baseline.empty() || FileExists(baselinePath)) {
    if (r = run.session.LoadPlugin(&run.session.baseline, baselinePath); r.code) return r;
    run.haveBaseline = true;
  } else if (!o.quiet) {
    std::fprintf(stderr, "vexhost: warning: no pass-through baseline at %s (give --baseline); timing the plugin alone\n",
                 baselinePath.c_str());
  }
  return JobResult::Ok();
}

// GL, the input, the frame runner and both instances with the plugin's settings.
JobResult StartBenchInstances(BenchRun& run) {
  HostSession& session = run.session;
  JobResult r = session.StartGL();
  if (r.code) return r;
  std::string error;
  if (!OpenSource(run.o, std::max(1, session.limits.maxTextureSize), &run.input, &error))
    return JobResult::Fail(kExitFailure, error);
  if (r = session.CreateRunner(run.input.width, run.input.height); r.code) return r;
  if (r = session.Instantiate(&session.plugin, &run.plugin); r.code) return r;
  session.plugin.ReadDisplayNames(run.plugin);
  std::vector<ParamValue> values;
  if (r = ResolveSettings(session.plugin.Info(), run.o.sets, &values); r.code) return r;
  if (r = session.Apply(&session.plugin, run.plugin, values); r.code) return r;
  if (run.haveBaseline) return session.Instantiate(&session.baseline, &run.base);
  return JobResult::Ok();
}

// One process call of one instance. Only the process call and the GPU work it queued
// are inside the measurement; the host's clear before it and its state check after it
// are not.
JobResult TimeOneFrame(BenchRun& run, PluginLoader* loader, ffgl::FFInstanceID instance, int frame,
                       std::vector<double>* into) {
  HostSession& session = run.session;
  session.PrepareFrame(loader, instance, frame, run.o.fps, run.o.bpm);
  glFinish();
  const auto t0 = std::chrono::steady_clock::now();
  JobResult fr = session.ProcessFrame(loader, instance, frame);
  glFinish();
  const auto t1 = std::chrono::steady_clock::now();
  if (loader == &session.plugin) run.spans.Feed(run.timerLines.Take(), frame + 1, nullptr);
  session.CheckFrame(loader, frame);
  if (into && fr.code == kExitOk) into->push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  return fr;
}

// The next input frame on the GPU; a short input loops, since the timing needs
// frames, not a particular clip length.
JobResult UploadNextInput(BenchRun& run) {
  std::string error;
  Image in;
  if (!run.input.source->Next(&in, &error)) {
    if (!error.empty()) return JobResult::Fail(kExitFailure, error);
    if (!run.input.source->Rewind() || !run.input.source->Next(&in, &error))
      return JobResult::Fail(kExitFailure, error.empty() ? "the input has no frames" : error);
  }
  if (!run.session.runner.UploadInput(in, &error)) return JobResult::Fail(kExitFailure, error);
  return JobResult::Ok();
}

JobResult TimeFrames(BenchRun& run) {
  const int total = run.o.warmup + run.o.benchFrames;
  for (int frame = 0; frame < total; ++frame) {
    if (Interrupted()) return JobResult::Fail(kExitInterrupted, "interrupted");
    JobResult r = UploadNextInput(run);
    if (r.code) return r;
    const bool measured = frame >= run.o.warmup;
    if (r = TimeOneFrame(run, &run.session.plugin, run.plugin, frame, measured ? &run.pluginMs : nullptr); r.code)
      return r;
    if (run.haveBaseline)
      if (r = TimeOneFrame(run, &run.session.baseline, run.base, frame, measured ? &run.baseMs : nullptr); r.code)
        return r;
  }
  return JobResult::Ok();
}

// One column per pass of the plugin's own pass table and one for the whole frame;
// "-" for a pass that ran in none of the measured frames.
void PrintSpans(const BenchRun& run) {
  if (run.spans.Lines() == 0) {
    std::printf("pass timer: no 30-frame window after the warm-up; give --bench %d or more for per-pass GPU times\n",
                FramesForSpans(run.o.warmup));
    return;
  }
  const PassLine mean = run.spans.Mean();
  std::printf("%-20s", "pass timer");
  for (const std::string& name : mean.names) std::printf(" %9s", name.c_str());
  std::printf(" %9s   GPU ms per frame, mean of %d measured frames\n", "frame", run.spans.FramesCovered());
  std::printf("%-20s", run.session.plugin.Info().name.c_str());
  for (double ms : mean.ms) {
    if (ms < 0.0) {
      std::printf(" %9s", "-");
    } else {
      std::printf(" %9.3f", ms);
    }
  }
  std::printf(" %9.3f\n", mean.frameMs);
}

void PrintBench(const BenchRun& run) {
  const HostOptions& o = run.o;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const TimingStats p = Summarise(run.pluginMs), b = Summarise(run.baseMs);
  std::printf("vexhost bench: %dx%d, %d frames after %d warm-up frames, input %s, on %s\n", run.input.width,
              run.input.height, o.benchFrames, o.warmup, run.input.source->Describe().c_str(),
              renderer ? renderer : "unknown GL");
  std::printf("%-20s %10s %10s %10s   ms per frame (process call + glFinish)\n", "", "median", "min", "max");
  std::printf("%-20s %10.3f %10.3f %10.3f\n", run.session.plugin.Info().name.c_str(), p.median, p.min, p.max);
  if (run.haveBaseline) {
    std::printf("%-20s %10.3f %10.3f %10.3f\n", "pass-through", b.median, b.min, b.max);
    std::printf("%-20s %10.1fx   (median / median)\n", "ratio", b.median > 0.0 ? p.median / b.median : 0.0);
  }
  PrintSpans(run);
  std::fflush(stdout);
}

JobResult RunBenchSteps(BenchRun& run) {
  run.session.leaks.SetQuiet(run.o.quiet);
  for (JobResult (*step)(BenchRun&) : {LoadBenchPlugins, StartBenchInstances, TimeFrames})
    if (JobResult r = step(run); r.code) return r;
  PrintBench(run);
  if (run.session.leaks.Total() > 0 && run.o.strict)
    return JobResult::Fail(kExitFailure, "the plugin leaked GL state (--strict)");
  return JobResult::Ok();
}

}  // namespace

JobResult RunBench(const HostOptions& o) {
  BenchRun run(o);
  const JobResult r = RunBenchSteps(run);
  run.session.Close();
  return r;
}

}  // namespace vexhost
