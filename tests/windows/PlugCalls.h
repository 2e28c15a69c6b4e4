// plugMain as a host calls it, without any loader: the integer and the pointer forms
// of the input value, and the FFGL failure value of a pointer result. Shared by the
// Windows check programs and the Linux reference renderer.
#pragma once

#include <cstdint>
#include <cstring>

#include "ffgl/FfglAbi.h"

namespace vexsmoke {

class PlugCalls {
 public:
  explicit PlugCalls(ffgl::PlugMainFunc plugMain) : plugMain_(plugMain) {}

  ffgl::FFMixed Int(uint32_t code, uint32_t value, ffgl::FFInstanceID instance = nullptr) const {
    ffgl::FFMixed in;
    in.PointerValue = nullptr;  // the upper bytes zero, as a careful host sends them
    in.UIntValue = value;
    return plugMain_(code, in, instance);
  }
  ffgl::FFMixed Ptr(uint32_t code, const void* value, ffgl::FFInstanceID instance = nullptr) const {
    ffgl::FFMixed in;
    in.PointerValue = const_cast<void*>(value);
    return plugMain_(code, in, instance);
  }
  bool Ok(ffgl::FFMixed result) const { return result.UIntValue == ffgl::FF_SUCCESS; }

  static float AsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  static uint32_t AsBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
  }
  // A pointer result fails as null or as FF_FAIL in its low 32 bits.
  static bool IsFailPointer(void* p) {
    return p == nullptr || static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)) == ffgl::FF_FAIL;
  }

 private:
  ffgl::PlugMainFunc plugMain_;
};

}  // namespace vexsmoke
