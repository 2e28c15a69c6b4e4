// --bench: the plugin's process call timed frame by frame (with a glFinish so the
// GPU work is inside the measurement), side by side with a pass-through effect in
// the same run, on the same input, interleaved frame by frame so that both see the
// same machine load.
#pragma once

#include <vector>

#include "host/HostExit.h"
#include "host/HostOptions.h"

namespace vexhost {

struct TimingStats {
  double median = 0.0;
  double min = 0.0;
  double max = 0.0;
};
TimingStats Summarise(std::vector<double> milliseconds);

JobResult RunBench(const HostOptions& options);

}  // namespace vexhost
