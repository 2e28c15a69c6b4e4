// What every vexhost job shares: the loaded plugin (and the pass-through baseline
// for benchmarks), the headless GL context, the host framebuffer, the live
// instances and the leak report, with one path that tears it all down in the
// order a host must: instances (19) with the context current, the host's GL
// objects, the context, then the libraries (2, unload).
#pragma once

#include <string>
#include <vector>

#include "host/EglContext.h"
#include "host/FrameRunner.h"
#include "host/HostExit.h"
#include "host/HostOptions.h"
#include "host/HostStateCheck.h"
#include "host/ParamAssignment.h"
#include "host/PluginLoader.h"

namespace vexhost {

class HostSession {
 public:
  HostSession() = default;
  ~HostSession() { Close(); }
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  JobResult LoadPlugin(PluginLoader* loader, const std::string& path);
  JobResult StartGL();
  // Empty result when the size fits the GL; a usage error otherwise.
  JobResult CheckSize(int width, int height) const;
  JobResult CreateRunner(int width, int height);

  // Instantiates (18) with the host framebuffer bound and the viewport set, then
  // checks the state it left. The instance is remembered until Deinstantiate or Close.
  JobResult Instantiate(PluginLoader* loader, ffgl::FFInstanceID* instance);
  void Deinstantiate(PluginLoader* loader, ffgl::FFInstanceID instance);
  // Sends resolved settings with code 8.
  JobResult Apply(PluginLoader* loader, ffgl::FFInstanceID instance, const std::vector<ParamValue>& values);
  // One frame: time (20, when the plugin wants it), beat (38), then process (17)
  // into the cleared host framebuffer, and the state check.
  JobResult RunFrame(PluginLoader* loader, ffgl::FFInstanceID instance, long long frame, double fps, double bpm);
  // The same at a given host time, for inputs with their own clock.
  JobResult RunFrameAt(PluginLoader* loader, ffgl::FFInstanceID instance, long long frame, double seconds, double bpm);
  // The same in three steps, so a benchmark can time the process call alone.
  void PrepareFrame(PluginLoader* loader, ffgl::FFInstanceID instance, long long frame, double fps, double bpm);
  void PrepareFrameAt(PluginLoader* loader, ffgl::FFInstanceID instance, double seconds, double bpm);
  JobResult ProcessFrame(PluginLoader* loader, ffgl::FFInstanceID instance, long long frame);
  void CheckFrame(PluginLoader* loader, long long frame);

  void Close();

  PluginLoader plugin;
  PluginLoader baseline;
  FrameRunner runner;
  LeakReport leaks;
  GLLimits limits;

 private:
  struct Live {
    PluginLoader* loader;
    ffgl::FFInstanceID instance;
  };
  EglContext gl_;
  bool glStarted_ = false;
  std::vector<Live> live_;
};

// Finds each "Name=Value" among the plugin's parameters; a usage error names the first bad one.
JobResult ResolveSettings(const PluginInfo& info, const std::vector<Assignment>& settings,
                          std::vector<ParamValue>* values);

// The path of a file that sits next to the running executable.
std::string NextToExecutable(const std::string& fileName);

}  // namespace vexhost
