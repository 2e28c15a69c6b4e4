#include "gl/DebugGroup.h"

#include <glad/gl.h>

#include "gl/HostGLState.h"
#include "gl/StateCache.h"

namespace vex {

namespace {
// Every group of ours has the same id: capture tools show the name.
constexpr GLuint kGroupId = 0x5658;  // "VX"
}  // namespace

bool DebugGroupsAvailable() {
  // In a host call the boundary has asked already.
  bool known = false;
  const bool room = ffglkit::StateCache::Current().DebugGroupRoom(&known);
  return known ? room : ffglkit::HostGLState::DebugGroupRoomNow();
}

ScopedDebugGroup::ScopedDebugGroup(const char* name, bool available) {
  if (!available || name == nullptr) return;
  glPushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, kGroupId, -1, name);
  pushed_ = true;
}

ScopedDebugGroup::~ScopedDebugGroup() {
  if (pushed_) glPopDebugGroup();
}

}  // namespace vex
