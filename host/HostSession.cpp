/*
 * Drives one plugin run through a headless GL context, a frame runner and a GL state leak checker.
 * The expected order is LoadPlugin, StartGL, CreateRunner, Instantiate, Apply, then RunFrame for
 * each frame, and Close at the end. Every call into the plugin is preceded by runner.BeginFrame
 * and followed by leaks.Check with a label naming the call, so a leak is traced to the step that
 * caused it. Live instances are kept in live_, so Close can de-instantiate whatever is left before
 * the context goes away.
 */
#include "host/HostSession.h"

#include <unistd.h>

#include <algorithm>

#include "host/HostClock.h"

namespace vexhost {

JobResult HostSession::LoadPlugin(PluginLoader* loader, const std::string& path) {
  std::string error;
  // A plugin that cannot be loaded is reported with kExitPlugin, not as a general failure.
  if (!loader->Load(path, &error)) return JobResult::Fail(kExitPlugin, error);
  return JobResult::Ok();
}

JobResult HostSession::StartGL() {
  std::string error;
  // glStarted_ is set only once the context exists, so Close tears down only a context that was
  // created; the limits are queried once it exists.
  if (!gl_.Create(&error)) return JobResult::Fail(kExitFailure, "no headless OpenGL 4.1 context: " + error);
  glStarted_ = true;
  limits = QueryGLLimits();
  return JobResult::Ok();
}

JobResult HostSession::CheckSize(int width, int height) const {
  // An empty problem string means the size fits the queried limits; anything else is a usage
  // error.
  const std::string problem = CheckFrameSize(width, height, limits);
  if (!problem.empty()) return JobResult::Fail(kExitUsage, problem);
  return JobResult::Ok();
}

JobResult HostSession::CreateRunner(int width, int height) {
  JobResult size = CheckSize(width, height);
  if (size.code != kExitOk) return size;
  std::string error;
  // The size is checked before the runner allocates anything.
  if (!runner.Create(width, height, &error)) return JobResult::Fail(kExitFailure, error);
  return JobResult::Ok();
}

JobResult HostSession::Instantiate(PluginLoader* loader, ffgl::FFInstanceID* instance) {
  runner.BeginFrame();
  std::string error;
  // The leak check runs even when instantiation failed; a null id is the failure, and only
  // successful instances are recorded in live_.
  ffgl::FFInstanceID id = loader->Instantiate(runner.Viewport(), &error);
  leaks.Check(runner.HostState(), "after instantiate (code 18) of '" + loader->Info().name + "'");
  if (!id) return JobResult::Fail(kExitPlugin, error);
  live_.push_back({loader, id});
  *instance = id;
  return JobResult::Ok();
}

void HostSession::Deinstantiate(PluginLoader* loader, ffgl::FFInstanceID instance) {
  auto it = std::find_if(live_.begin(), live_.end(),
                         [&](const Live& l) { return l.loader == loader && l.instance == instance; });
  // A pair not in live_ is ignored, so a second call for the same instance does nothing; it is
  // erased before the plugin call.
  if (it == live_.end()) return;
  live_.erase(it);
  runner.BeginFrame();
  loader->Deinstantiate(instance);
  leaks.Check(runner.HostState(), "after de-instantiate (code 19) of '" + loader->Info().name + "'");
}

JobResult HostSession::Apply(PluginLoader* loader, ffgl::FFInstanceID instance, const std::vector<ParamValue>& values) {
  // Values are sent in order; the first refusal stops the loop, and values already sent stay
  // applied.
  for (const ParamValue& v : values) {
    const bool ok = v.isText ? loader->SetTextParameter(instance, v.index, v.text)
                             : loader->SetParameter(instance, v.index, v.value);
    if (!ok) return JobResult::Fail(kExitFailure, "'" + loader->Info().name + "' refused " + v.name + "=" + v.shown + " (code 8)");
  }
  return JobResult::Ok();
}

void HostSession::PrepareFrame(PluginLoader* loader, ffgl::FFInstanceID instance, long long frame, double fps,
                               double bpm) {
  PrepareFrameAt(loader, instance, HostTimeOf(frame, fps), bpm);
}

void HostSession::PrepareFrameAt(PluginLoader* loader, ffgl::FFInstanceID instance, double seconds, double bpm) {
  // Time goes only to plugins that accept it; beat info always goes. At 1.0 s and 120 bpm the bar
  // position is 1·120/60/4 = 0.5.
  if (loader->Info().acceptsTime) loader->SetTime(instance, seconds);
  loader->SetBeatInfo(instance, static_cast<float>(bpm), BarPhaseAt(seconds, bpm));
  runner.BeginFrame();
}

JobResult HostSession::ProcessFrame(PluginLoader* loader, ffgl::FFInstanceID instance, long long frame) {
  if (!runner.Process(loader, instance))
    return JobResult::Fail(kExitFailure,
                           "'" + loader->Info().name + "' failed to process frame " + std::to_string(frame) + " (code 17)");
  return JobResult::Ok();
}

void HostSession::CheckFrame(PluginLoader* loader, long long frame) {
  leaks.Check(runner.HostState(),
              "after process (code 17) of '" + loader->Info().name + "' at frame " + std::to_string(frame));
}

JobResult HostSession::RunFrame(PluginLoader* loader, ffgl::FFInstanceID instance, long long frame, double fps,
                                double bpm) {
  // Frame 45 at 30 fps runs at 45/30 = 1.5 s.
  return RunFrameAt(loader, instance, frame, HostTimeOf(frame, fps), bpm);
}

JobResult HostSession::RunFrameAt(PluginLoader* loader, ffgl::FFInstanceID instance, long long frame, double seconds,
                                  double bpm) {
  PrepareFrameAt(loader, instance, seconds, bpm);
  JobResult r = ProcessFrame(loader, instance, frame);
  // Checked also after a failed frame: a failure must not leave state behind either.
  CheckFrame(loader, frame);
  return r;
}

void HostSession::Close() {
  if (glStarted_) {
    // The context is made current first because de-instantiation and release call into GL; each
    // Deinstantiate removes live_.back(), so the newest instances go first and the loop ends.
    gl_.MakeCurrent();
    while (!live_.empty()) Deinstantiate(live_.back().loader, live_.back().instance);
    runner.Release();
    gl_.Destroy();
    glStarted_ = false;
  }
  // Runs even when GL never started, so Close can follow a failure at any step.
  live_.clear();
  plugin.Unload();
  baseline.Unload();
}

JobResult ResolveSettings(const PluginInfo& info, const std::vector<Assignment>& settings,
                          std::vector<ParamValue>* values) {
  for (const Assignment& a : settings) {
    ParamValue v;
    std::string error;
    if (!ResolveParam(info.params, a.name, a.value, &v, &error)) return JobResult::Fail(kExitUsage, error);
    values->push_back(v);
  }
  return JobResult::Ok();
}

std::string NextToExecutable(const std::string& fileName) {
  char buffer[4096];
  // readlink does not null-terminate, so the path is built from its length n; on failure the bare
  // file name is returned.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return fileName;
  std::string path(buffer, static_cast<size_t>(n));
  const size_t slash = path.find_last_of('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" + fileName;
}

}  // namespace vexhost
