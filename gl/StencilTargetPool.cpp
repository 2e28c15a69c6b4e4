/*
 * Hands out stencil-backed targets from a process-wide ContextCache. Acquire keeps a holder's
 * entry when it matches in the current context, otherwise lets go of it and finds or builds a
 * matching one; Release gives the entry back, and when the cache returns the last copy its GL
 * objects are deleted in the order ReleaseObjects sets.
 */
#include "gl/StencilTargetPool.h"

#include <optional>
#include <utility>

#include "gl/ContextIdentity.h"

namespace vex {

namespace {

// Built on first use and kept for the life of the process.
ffglkit::ContextCache<PooledStencilTarget>& Targets() {
  static ffglkit::ContextCache<PooledStencilTarget> targets;
  return targets;
}

bool Matches(const PooledStencilTarget& pooled, int width, int height, GLenum format) {
  // Exists on the framebuffer keeps an entry whose objects were released from matching.
  return pooled.width == width && pooled.height == height && pooled.format == format && pooled.out.Exists();
}

// The framebuffer first: it only points at the target's texture and the stencil.
void ReleaseObjects(PooledStencilTarget& pooled) {
  pooled.out.Release();
  pooled.stencil.Release();
  pooled.target.Release();
}

}  // namespace

namespace StencilTargetPool {

bool Acquire(StencilPoolHolder& holder, int width, int height, GLenum format) {
  // A holder from another context fails the check and is released, then served from this context's
  // entries.
  if (holder != nullptr && holder->context == ffglkit::CurrentContext().context &&
      Matches(*holder, width, height, format)) {
    return true;
  }
  Release(holder);
  if (width <= 0 || height <= 0) return false;

  holder = Targets().Find([&](const PooledStencilTarget& pooled) { return Matches(pooled, width, height, format); });
  if (holder != nullptr) return true;

  PooledStencilTarget fresh;
  fresh.width = width;
  fresh.height = height;
  fresh.format = format;
  const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  if (!fresh.target.Create(w, h, format) || !fresh.stencil.Create(w, h) ||
      !fresh.out.Create({&fresh.target}, &fresh.stencil)) {
    // Whatever of the three was made is deleted; the holder stays null from the Release above.
    ReleaseObjects(fresh);
    return false;
  }
  holder = Targets().Add(std::move(fresh));
  return true;
}

void Release(StencilPoolHolder& holder) {
  // The holder is cleared before the entry is released, so it never points at an entry being
  // removed.
  StencilPoolHolder entry = holder;
  holder = nullptr;
  std::optional<PooledStencilTarget> last = Targets().Release(entry);
  if (last) ReleaseObjects(*last);
}

std::size_t Size() { return Targets().Size(); }

}  // namespace StencilTargetPool

}  // namespace vex
