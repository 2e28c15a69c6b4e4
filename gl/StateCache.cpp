/*
 * Shadows GL bindings so each setter compares the request with its record and calls GL only on a
 * difference, then records the new value. After Invalidate every entry holds kUnknown (or -1 for
 * the active unit, or no viewport), so the first bind of each kind reaches GL. HostCall makes its
 * own cache current on its thread through a thread-local pointer for its lifetime and puts the
 * previous one back when it ends; outside one, Current returns a thread-local cache wiped at each
 * call. Forget keeps records in step with GL's unbinding of deleted objects.
 */
#include "gl/StateCache.h"

#include <algorithm>

#include "gl/GLRelease.h"
#include "gl/ProgramInterface.h"

namespace ffglkit {

namespace {

// Per thread, since two contexts may render at once on two threads.
thread_local StateCache* tCurrent = nullptr;

}  // namespace

StateCache& StateCache::Current() {
  if (tCurrent) return *tCurrent;
  // Outside a host call nothing says what is bound between two calls of ours.
  thread_local StateCache loose;
  // Wiped at each call, so nothing recorded by an earlier call outside a host call is trusted.
  loose = StateCache{};
  loose.Invalidate();
  return loose;
}

void StateCache::Invalidate() {
  drawFramebuffer_ = readFramebuffer_ = kUnknown;
  viewportKnown_ = false;
  program_ = kUnknown;
  // No unit is known to be active.
  activeUnit_ = -1;
  std::fill(textures_, textures_ + kUnits, kUnknown);
  std::fill(samplers_, samplers_ + kUnits, kUnknown);
  vertexArray_ = kUnknown;
  uniformBuffer_ = kUnknown;
}

void StateCache::BindFramebuffer(GLuint framebuffer) {
  // Skipped only when both bindings match: after BindHostFramebuffer changes just draw, say draw 5
  // and read 7, BindFramebuffer(5) still calls GL.
  if (drawFramebuffer_ == framebuffer && readFramebuffer_ == framebuffer) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  drawFramebuffer_ = readFramebuffer_ = framebuffer;
}

void StateCache::BindHostFramebuffer() {
  if (!inHostCall_ || drawFramebuffer_ == hostDrawFramebuffer_) return;
  // Only the draw binding; the read binding keeps whatever it held.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, hostDrawFramebuffer_);
  drawFramebuffer_ = hostDrawFramebuffer_;
}

void StateCache::BindHostTarget() {
  if (!inHostCall_) return;
  BindHostFramebuffer();
  Viewport(hostViewport_[0], hostViewport_[1], hostViewport_[2], hostViewport_[3]);
}

void StateCache::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  const GLint v[4] = {x, y, width, height};
  // A second Viewport(0, 0, 1920, 1080) returns here.
  if (viewportKnown_ && std::equal(v, v + 4, viewport_)) return;
  glViewport(x, y, width, height);
  std::copy(v, v + 4, viewport_);
  viewportKnown_ = true;
}

void StateCache::UseProgram(GLuint program) {
  if (program_ == program) return;
  glUseProgram(program);
  program_ = program;
}

void StateCache::ActiveUnit(int unit) {
  if (activeUnit_ == unit) return;
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  activeUnit_ = unit;
}

void StateCache::BindTexture(int unit, GLuint texture) {
  if (unit < 0 || unit >= kUnits) return;
  const uint32_t bit = 1u << unit;
  // The unit is marked as ours even when the bind is skipped; the mark is cleared only when the
  // unit is really set to 0.
  if (texture != 0) ourTextures_ |= bit;
  if (textures_[unit] == texture) return;
  ActiveUnit(unit);
  glBindTexture(GL_TEXTURE_2D, texture);
  textures_[unit] = texture;
  if (texture == 0) ourTextures_ &= ~bit;
}

void StateCache::EditTexture(GLuint texture) {
  BindTexture(0, texture);
  // Needed again because BindTexture skips ActiveUnit when unit 0 already holds the texture, which
  // may leave another unit active.
  ActiveUnit(0);
}

void StateCache::BindSampler(int unit, GLuint sampler) {
  if (unit < 0 || unit >= kUnits || samplers_[unit] == sampler) return;
  // glBindSampler takes the unit index itself, not GL_TEXTURE0 plus the index.
  glBindSampler(static_cast<GLuint>(unit), sampler);
  samplers_[unit] = sampler;
}

void StateCache::BindVertexArray(GLuint vertexArray) {
  if (vertexArray_ == vertexArray) return;
  glBindVertexArray(vertexArray);
  vertexArray_ = vertexArray;
}

void StateCache::BindUniformBuffer(GLuint buffer) {
  if (uniformBuffer_ == buffer) return;
  glBindBufferBase(GL_UNIFORM_BUFFER, kUniformBlockBinding, buffer);
  uniformBuffer_ = buffer;
}

void StateCache::UnbindTexturesExcept(uint32_t keep) {
  // For ourTextures_ 0b1011 and keep 0b0001, stale is 0b1010: units 1 and 3 are unbound.
  const uint32_t stale = ourTextures_ & ~keep;
  if (stale == 0) return;
  for (int unit = 0; unit < kUnits; ++unit)
    if (stale & (1u << unit)) BindTexture(unit, 0);
}

bool StateCache::HostViewport(GLint viewport[4]) const {
  if (!inHostCall_) return false;
  std::copy(hostViewport_, hostViewport_ + 4, viewport);
  return true;
}

bool StateCache::DebugGroupRoom(bool* known) const {
  *known = inHostCall_;
  return inHostCall_ && debugGroupRoom_;
}

void StateCache::Forget(GLKind kind, GLuint name) {
  // Name 0 is never a deleted object, and records holding 0 are already right.
  if (name == 0) return;
  switch (kind) {
    case GLKind::kTexture:
      // GL unbinds a deleted texture from every unit of the current context.
      for (int unit = 0; unit < kUnits; ++unit)
        if (textures_[unit] == name) {
          textures_[unit] = 0;
          ourTextures_ &= ~(1u << unit);
        }
      break;
    case GLKind::kSampler:
      for (GLuint& s : samplers_)
        if (s == name) s = 0;
      break;
    case GLKind::kFramebuffer:
      if (drawFramebuffer_ == name) drawFramebuffer_ = 0;
      if (readFramebuffer_ == name) readFramebuffer_ = 0;
      break;
    case GLKind::kVertexArray:
      if (vertexArray_ == name) vertexArray_ = 0;
      break;
    case GLKind::kProgram:
      // A program in use outlives its deletion until another is used.
      if (program_ == name) program_ = kUnknown;
      break;
    case GLKind::kBuffer:
      // GL unbinds a deleted buffer from every binding of the current context.
      if (uniformBuffer_ == name) uniformBuffer_ = 0;
      break;
    case GLKind::kQuery:
    case GLKind::kRenderbuffer:  // never bound through the cache
      break;
  }
}

StateCache::HostCall::HostCall(GLuint hostDrawFramebuffer, const GLint hostViewport[4], bool debugGroupRoom)
    : previous_(tCurrent) {
  // The new cache starts knowing nothing of the host's bindings.
  cache_.Invalidate();
  cache_.inHostCall_ = true;
  cache_.debugGroupRoom_ = debugGroupRoom;
  cache_.hostDrawFramebuffer_ = hostDrawFramebuffer;
  std::copy(hostViewport, hostViewport + 4, cache_.hostViewport_);
  // Host calls on a thread must end in reverse order of their start for the destructor to bring
  // back the right cache.
  tCurrent = &cache_;
}

StateCache::HostCall::~HostCall() { tCurrent = previous_; }

}  // namespace ffglkit
