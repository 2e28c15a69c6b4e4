// What the GPU objects alive in the current context hold, by kind: the bytes of every
// texture's levels, every renderbuffer and every buffer. Found by asking GL about each
// name up to the newest one it hands out, so it sees a plugin's objects as well as the
// host's; the difference of two counts is what happened in between.
#pragma once

#include <cstdint>

namespace vexhost {

struct GpuBytes {
  uint64_t textures = 0;
  uint64_t renderbuffers = 0;
  uint64_t buffers = 0;
  uint64_t Total() const { return textures + renderbuffers + buffers; }
  GpuBytes operator-(const GpuBytes& o) const {
    return {textures - o.textures, renderbuffers - o.renderbuffers, buffers - o.buffers};
  }
};

// Every 2D texture, renderbuffer and buffer of the current context. Bindings are put
// back and no GL error is left behind.
GpuBytes CountGpuBytes();

}  // namespace vexhost
