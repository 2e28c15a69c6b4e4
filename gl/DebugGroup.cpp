#include "gl/DebugGroup.h"

#include <glad/gl.h>

namespace vex {

namespace {
// Every group of ours has the same id: capture tools show the name.
constexpr GLuint kGroupId = 0x5658;  // "VX"
}  // namespace

bool DebugGroupsAvailable() {
  if (!GLAD_GL_KHR_debug || glPushDebugGroup == nullptr || glPopDebugGroup == nullptr) return false;
  GLint depth = 0, most = 0;
  glGetIntegerv(GL_DEBUG_GROUP_STACK_DEPTH, &depth);
  glGetIntegerv(GL_MAX_DEBUG_GROUP_STACK_DEPTH, &most);
  return depth + 1 < most;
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
