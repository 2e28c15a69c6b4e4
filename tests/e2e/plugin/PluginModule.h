// The built plugin module, loaded with dlopen and spoken to only through plugMain.
#pragma once

#include <dlfcn.h>

#include <cstring>
#include <string>

#include "ffgl/FfglAbi.h"

namespace e2e {

class PluginModule {
 public:
  // Each member stays null if dlopen fails or plugMain is absent, and then ok() is false; RTLD_NOW
  // resolves every symbol at load, so a missing dependency fails here instead of at a later call.
  explicit PluginModule(const char* path) {
    handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle_) {
      plugMain_ = reinterpret_cast<ffgl::PlugMainFunc>(dlsym(handle_, "plugMain"));
      setLogCallback_ = reinterpret_cast<ffgl::SetLogCallbackFunc>(dlsym(handle_, "SetLogCallback"));
    }
  }
  // Copying is deleted, so the handle is closed exactly once.
  ~PluginModule() {
    if (handle_) dlclose(handle_);
  }
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  bool ok() const { return plugMain_ != nullptr; }
  ffgl::SetLogCallbackFunc setLogCallback() const { return setLogCallback_; }

  // Only call this when ok() is true; the input's bytes are copied unchanged, so the upper bytes
  // of a 64-bit value reach plugMain as given.
  ffgl::FFMixed Raw(uint32_t code, uint64_t input, void* instance = nullptr) const {
    ffgl::FFMixed in;
    std::memcpy(&in, &input, sizeof in);
    return plugMain_(code, in, instance);
  }
  // The 32-bit argument is widened with zero upper bytes.
  uint32_t Call(uint32_t code, uint32_t arg = 0, void* instance = nullptr) const {
    return Raw(code, arg, instance).UIntValue;
  }
  ffgl::FFMixed Ptr(uint32_t code, const void* p, void* instance = nullptr) const {
    ffgl::FFMixed in;
    in.PointerValue = const_cast<void*>(p);
    return plugMain_(code, in, instance);
  }

 private:
  void* handle_ = nullptr;
  ffgl::PlugMainFunc plugMain_ = nullptr;
  ffgl::SetLogCallbackFunc setLogCallback_ = nullptr;
};

// Reads the float carried in a UIntValue bit for bit; for example, 0x3F800000 gives 1.0f.
inline float Bits2Float(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
inline uint32_t Float2Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

}  // namespace e2e
