// Ctrl-C and termination requests stop a render between two frames, so that the
// frame being written is finished and no temporary file is left behind. A broken
// output pipe becomes a write error instead of killing the process.
#pragma once

namespace vexhost {
void InstallSignalHandlers();
bool Interrupted();
}  // namespace vexhost
