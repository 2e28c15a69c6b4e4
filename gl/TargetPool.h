// The process-wide pool of short-lived RGBA8 targets, shared by every instance that
// renders at the same size in the same GL context: a ContextCache, with its
// threading rule (the GL target is made and deleted outside the lock).
#pragma once

#include <cstddef>

#include "gl/ContextCache.h"
#include "gl/RenderTarget.h"

namespace vex {

struct PooledTarget {
  int width = 0;
  int height = 0;
  GLenum format = GL_RGBA8;
  RenderTarget target;
};

using PoolEntry = ffglkit::ContextCache<PooledTarget>::Entry;

// A holder points at one entry or at nothing.
using PoolHolder = PoolEntry*;

namespace TargetPool {
// Points the holder at a target of this size in the current context, sharing an
// existing one when possible. False when no target could be created.
bool Acquire(PoolHolder& holder, int width, int height);
// Lets go of the holder's entry; the last holder's release deletes the target.
void Release(PoolHolder& holder);
std::size_t Size();
}  // namespace TargetPool

}  // namespace vex
