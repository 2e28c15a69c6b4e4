// The process-wide pool of short-lived targets with a stencil: a colour target of
// any RenderTarget format, a stencil buffer of its size and the framebuffer that
// draws into both. Shared, like TargetPool's, by every instance that renders at the
// same size and format in the same GL context, for what one frame draws and reads
// before the next instance's frame: a layer pays for none of its own.
#pragma once

#include <glad/gl.h>

#include <cstddef>

#include "gl/ContextCache.h"
#include "gl/MultiTargetFramebuffer.h"
#include "gl/RenderTarget.h"
#include "gl/StencilBuffer.h"

namespace vex {

struct PooledStencilTarget {
  int width = 0;
  int height = 0;
  GLenum format = 0;
  RenderTarget target;
  StencilBuffer stencil;
  MultiTargetFramebuffer out;  // the target, with the stencil as its depth-stencil attachment
};

using StencilPoolHolder = ffglkit::ContextCache<PooledStencilTarget>::Entry*;

namespace StencilTargetPool {
// Points the holder at a target of this size and format in the current context,
// sharing an existing one when possible. False, holding nothing, when none could be
// made.
bool Acquire(StencilPoolHolder& holder, int width, int height, GLenum format);
// Lets go of the holder's entry; the last holder's release deletes its GL objects.
void Release(StencilPoolHolder& holder);
std::size_t Size();
}  // namespace StencilTargetPool

}  // namespace vex
