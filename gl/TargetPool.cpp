/*
 * Pools plain RGBA8 targets with the same Acquire and Release steps as the stencil pool: an entry
 * matches on width, height, format and a live texture, and the target is deleted only by the
 * release of its last holder.
 */
#include "gl/TargetPool.h"

#include <optional>
#include <utility>

#include "gl/ContextIdentity.h"

namespace vex {

namespace {

// Built on first use and kept for the life of the process.
ffglkit::ContextCache<PooledTarget>& Targets() {
  static ffglkit::ContextCache<PooledTarget> targets;
  return targets;
}

bool Matches(const PooledTarget& pooled, int width, int height) {
  return pooled.width == width && pooled.height == height && pooled.format == GL_RGBA8 && pooled.target.Exists();
}

}  // namespace

namespace TargetPool {

bool Acquire(PoolHolder& holder, int width, int height) {
  // A holder at 1920×1080 asked for 1280×720 fails here and is released before a match is sought.
  if (holder != nullptr && holder->context == ffglkit::CurrentContext().context && Matches(*holder, width, height)) {
    return true;
  }
  Release(holder);
  if (width <= 0 || height <= 0) return false;

  holder = Targets().Find([&](const PooledTarget& pooled) { return Matches(pooled, width, height); });
  if (holder != nullptr) return true;

  PooledTarget fresh;
  fresh.width = width;
  fresh.height = height;
  fresh.format = GL_RGBA8;
  // On failure nothing is added and the holder stays null.
  if (!fresh.target.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), GL_RGBA8)) return false;
  holder = Targets().Add(std::move(fresh));
  return true;
}

void Release(PoolHolder& holder) {
  PoolEntry* entry = holder;
  holder = nullptr;
  std::optional<PooledTarget> last = Targets().Release(entry);
  // The texture is deleted only after Targets().Release has returned the last copy.
  if (last) last->target.Release();
}

std::size_t Size() { return Targets().Size(); }

}  // namespace TargetPool

}  // namespace vex
