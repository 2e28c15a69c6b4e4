// A program's uniforms as one std140 block, described in plain C++ so that the frame
// plan, which includes no GL header, can hold them. A block struct is written the way
// GLSL lays the block out under std140 (a vec2 aligned to 8 bytes, a vec4 to 16, the
// whole padded to 16) and carries, beside its fields:
//
//   static constexpr const char* kBlock = "HistoryUniforms";  // the GLSL block's name
//   static constexpr auto Fields() { return std::array{UniformField{"texel", offsetof(...)}, ...}; }
//
// The field names are the GLSL member names. The link-time check (ProgramInterface)
// compares the block's size and every field's offset with what the driver reports.
#pragma once

#include <cstddef>

namespace ffglkit {

struct UniformField {
  const char* name;
  size_t offset;
};

// std140 rounds a block up to a multiple of a vec4.
constexpr size_t kStd140BlockAlignment = 16;

// For the static_asserts beside a block struct.
template <class Block>
constexpr bool kIsStd140Sized = sizeof(Block) % kStd140BlockAlignment == 0;

}  // namespace ffglkit
