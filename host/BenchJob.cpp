#include "host/BenchJob.h"

#include <glad/gl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "host/HostSession.h"
#include "host/Interrupt.h"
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

JobResult RunBench(const HostOptions& o) {
  HostSession session;
  auto fail = [&](JobResult r) {
    session.Close();
    return r;
  };
  session.leaks.SetQuiet(o.quiet);
  JobResult r = session.LoadPlugin(&session.plugin, o.pluginPath);
  if (r.code) return fail(r);
  // The baseline: given explicitly it must load; the default one may be missing,
  // and then the plugin is timed alone.
  const std::string baselinePath = o.baseline.empty() ? NextToExecutable(kBaselineFile) : o.baseline;
  bool haveBaseline = false;
  if (!o.baseline.empty() || FileExists(baselinePath)) {
    if (r = session.LoadPlugin(&session.baseline, baselinePath); r.code) return fail(r);
    haveBaseline = true;
  } else if (!o.quiet) {
    std::fprintf(stderr, "vexhost: warning: no pass-through baseline at %s (give --baseline); timing the plugin alone\n",
                 baselinePath.c_str());
  }
  if (r = session.StartGL(); r.code) return fail(r);
  std::string error;
  OpenedSource input;
  if (!OpenSource(o, std::max(1, session.limits.maxTextureSize), &input, &error))
    return fail(JobResult::Fail(kExitFailure, error));
  if (r = session.CreateRunner(input.width, input.height); r.code) return fail(r);

  ffgl::FFInstanceID plugin = nullptr, base = nullptr;
  if (r = session.Instantiate(&session.plugin, &plugin); r.code) return fail(r);
  session.plugin.ReadDisplayNames(plugin);
  std::vector<ParamValue> values;
  if (r = ResolveSettings(session.plugin.Info(), o.sets, &values); r.code) return fail(r);
  if (r = session.Apply(&session.plugin, plugin, values); r.code) return fail(r);
  if (haveBaseline)
    if (r = session.Instantiate(&session.baseline, &base); r.code) return fail(r);

  std::vector<double> pluginMs, baseMs;
  const int total = o.warmup + o.benchFrames;
  // Only the process call and the GPU work it queued are inside the measurement;
  // the host's clear before it and its state check after it are not.
  auto timed = [&](PluginLoader* loader, ffgl::FFInstanceID instance, int frame, std::vector<double>* into) {
    session.PrepareFrame(loader, instance, frame, o.fps, o.bpm);
    glFinish();
    const auto t0 = std::chrono::steady_clock::now();
    JobResult fr = session.ProcessFrame(loader, instance, frame);
    glFinish();
    const auto t1 = std::chrono::steady_clock::now();
    session.CheckFrame(loader, frame);
    if (into && fr.code == kExitOk) into->push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    return fr;
  };
  for (int frame = 0; frame < total; ++frame) {
    if (Interrupted()) return fail(JobResult::Fail(kExitInterrupted, "interrupted"));
    Image in;
    if (!input.source->Next(&in, &error)) {
      if (!error.empty()) return fail(JobResult::Fail(kExitFailure, error));
      // A short input loops: the timing needs frames, not a particular clip length.
      if (!input.source->Rewind() || !input.source->Next(&in, &error))
        return fail(JobResult::Fail(kExitFailure, error.empty() ? "the input has no frames" : error));
    }
    if (!session.runner.UploadInput(in, &error)) return fail(JobResult::Fail(kExitFailure, error));
    const bool measured = frame >= o.warmup;
    if (r = timed(&session.plugin, plugin, frame, measured ? &pluginMs : nullptr); r.code) return fail(r);
    if (haveBaseline)
      if (r = timed(&session.baseline, base, frame, measured ? &baseMs : nullptr); r.code) return fail(r);
  }

  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const TimingStats p = Summarise(pluginMs), b = Summarise(baseMs);
  std::printf("vexhost bench: %dx%d, %d frames after %d warm-up frames, input %s, on %s\n", input.width, input.height,
              o.benchFrames, o.warmup, input.source->Describe().c_str(), renderer ? renderer : "unknown GL");
  std::printf("%-20s %10s %10s %10s   ms per frame (process call + glFinish)\n", "", "median", "min", "max");
  std::printf("%-20s %10.3f %10.3f %10.3f\n", session.plugin.Info().name.c_str(), p.median, p.min, p.max);
  if (haveBaseline) {
    std::printf("%-20s %10.3f %10.3f %10.3f\n", "pass-through", b.median, b.min, b.max);
    std::printf("%-20s %10.1fx   (median / median)\n", "ratio", b.median > 0.0 ? p.median / b.median : 0.0);
  }
  std::fflush(stdout);
  const bool leaked = session.leaks.Total() > 0;
  session.Close();
  if (leaked && o.strict) return JobResult::Fail(kExitFailure, "the plugin leaked GL state (--strict)");
  return JobResult::Ok();
}

}  // namespace vexhost
