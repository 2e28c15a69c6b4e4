// The two entry points a host looks up; everything else in the module stays hidden.
// Every module built on the kit compiles this one file (cmake/PluginModule.cmake).
#include "ffgl/Log.h"
#include "ffgl/PluginRegistry.h"

#if defined(_WIN32)
#define VEX_EXPORT __declspec(dllexport)
#else
#define VEX_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

VEX_EXPORT ffgl::FFMixed plugMain(uint32_t functionCode, ffgl::FFMixed inputValue, ffgl::FFInstanceID instanceID) {
  return ffglkit::Dispatch(functionCode, inputValue, instanceID);
}

VEX_EXPORT void SetLogCallback(ffgl::LogCallbackFunc callback) { ffglkit::SetLogCallback(callback); }

}  // extern "C"
