// vexhost: runs an FFGL 2.x effect plugin headless and writes its pictures out.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "host/BenchJob.h"
#include "host/HostExit.h"
#include "host/HostOptions.h"
#include "host/Interrupt.h"
#include "host/ListJob.h"
#include "host/MemoryJob.h"
#include "host/PluginLoader.h"
#include "host/RenderJob.h"

namespace {

constexpr const char* kVersion = "vexhost 1.0 (FFGL 2.x effect host, OpenGL 4.1 core on EGL)";

int Run(int argc, char** argv) {
  using namespace vexhost;
  HostOptions options;
  std::string error;
  if (!ParseHostOptions(argc, argv, &options, &error)) {
    std::fprintf(stderr, "vexhost: error: %s\n", error.c_str());
    return kExitUsage;
  }
  if (options.mode == HostOptions::Mode::Help) {
    std::fputs(UsageText().c_str(), stdout);
    return kExitOk;
  }
  if (options.mode == HostOptions::Mode::Version) {
    std::printf("%s\n", kVersion);
    return kExitOk;
  }
  // The plugin's programs follow the host clock, so the same arguments give the
  // same pictures; it reads the switch once, so it is set before the library loads.
  if (options.wallClock)
    unsetenv("FX_DEMO_CLOCK");
  else
    setenv("FX_DEMO_CLOCK", "1", 1);
  if (options.quiet) PluginLoader::SetLogSink(nullptr);
  InstallSignalHandlers();

  JobResult result;
  switch (options.mode) {
    case HostOptions::Mode::List: result = RunList(options); break;
    case HostOptions::Mode::Bench: result = RunBench(options); break;
    case HostOptions::Mode::Memory: result = RunMemory(options); break;
    default: result = RunRender(options); break;
  }
  if (result.code != kExitOk) std::fprintf(stderr, "vexhost: error: %s\n", result.message.c_str());
  return result.code;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vexhost: error: out of memory\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vexhost: error: %s\n", e.what());
  }
  return vexhost::kExitFailure;
}
