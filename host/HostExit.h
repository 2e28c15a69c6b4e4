// vexhost's exit codes and the one-line failure a job reports with one of them.
#pragma once

#include <string>

namespace vexhost {

enum ExitCode {
  kExitOk = 0,
  kExitFailure = 1,  // rendering, GL, input or output failure; a leak under --strict
  kExitUsage = 2,    // bad command line, unknown parameter or value
  kExitPlugin = 3,   // the plugin cannot be loaded, is not an FFGL 2 effect, or cannot be instantiated
  kExitInterrupted = 130,
};

struct JobResult {
  int code = kExitOk;
  std::string message;  // one line, without the "vexhost: error: " prefix
  static JobResult Ok() { return {}; }
  static JobResult Fail(int code, std::string message) { return {code, std::move(message)}; }
};

}  // namespace vexhost
