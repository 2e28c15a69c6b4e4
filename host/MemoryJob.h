// --memory: the GPU memory the plugin's instances hold, as a VJ sizing a show needs
// it: one layer at 1280x720, 1920x1080 and 3840x2160, with the settings given (and
// with debris on as well), what a second layer of the same size adds, and so what the
// layers share.
#pragma once

#include "host/HostExit.h"
#include "host/HostOptions.h"

namespace vexhost {
JobResult RunMemory(const HostOptions& options);
}  // namespace vexhost
