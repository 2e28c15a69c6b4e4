// Named debug groups around stretches of GL work, where the context has KHR_debug
// (core since 4.3, and on most 4.1 drivers as an extension): a GPU capture tool
// then shows the frame's structure by name. Without it a group costs nothing.
#pragma once

namespace vex {

// Whether groups can be pushed now: the context has KHR_debug and the host's own
// groups leave room for one more on the stack (a full stack would raise an error
// the host would find pending).
bool DebugGroupsAvailable();

class ScopedDebugGroup {
 public:
  // Pushes a group named `name` when `available` (DebugGroupsAvailable, asked once
  // for a stretch of groups that do not nest).
  ScopedDebugGroup(const char* name, bool available);
  ~ScopedDebugGroup();
  ScopedDebugGroup(const ScopedDebugGroup&) = delete;
  ScopedDebugGroup& operator=(const ScopedDebugGroup&) = delete;

 private:
  bool pushed_ = false;
};

}  // namespace vex
