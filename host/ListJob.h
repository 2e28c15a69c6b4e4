// --list: the plugin's identity and parameters as a host sees them. Display names
// are per instance, so one instance is created on a small viewport to ask for them.
#pragma once

#include "host/HostExit.h"
#include "host/HostOptions.h"

namespace vexhost {
JobResult RunList(const HostOptions& options);
}  // namespace vexhost
