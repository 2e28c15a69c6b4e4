// vexhost's main job: feeds the input frame by frame through one plugin instance
// per clip (the common settings, or each --variant in turn) and hands every output
// frame to the sinks and the contact sheet.
#pragma once

#include "host/HostExit.h"
#include "host/HostOptions.h"

namespace vexhost {
JobResult RunRender(const HostOptions& options);
}  // namespace vexhost
