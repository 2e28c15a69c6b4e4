// Thin wrappers that call the kit's dispatcher the way a host calls plugMain.
#pragma once

#include <cstdint>
#include <cstring>

#include "ffgl/PluginRegistry.h"

namespace kittest {

inline ffgl::FFMixed CallRaw(uint32_t code, uint64_t input, void* instance = nullptr) {
  ffgl::FFMixed in;
  std::memcpy(&in, &input, sizeof in);
  return ffglkit::Dispatch(code, in, instance);
}
inline uint32_t Call(uint32_t code, uint32_t arg = 0, void* instance = nullptr) {
  return CallRaw(code, arg, instance).UIntValue;
}
inline ffgl::FFMixed CallPtr(uint32_t code, const void* ptr, void* instance = nullptr) {
  return ffglkit::Dispatch(code, ffgl::MixedPointer(ptr), instance);
}
inline float AsFloat(uint32_t bits) { return ffgl::FloatFromBits(bits); }
using ffgl::FloatBits;
// The failure marker as a pointer result: 0x00000000FFFFFFFF.
inline bool IsFailPointer(const ffgl::FFMixed& m) {
  return reinterpret_cast<uintptr_t>(m.PointerValue) == 0xFFFFFFFFu;
}

}  // namespace kittest
