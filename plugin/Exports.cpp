// The two entry points a host looks up; everything else in the module stays hidden.
// Every module built on the kit compiles this one file (cmake/PluginModule.cmake).
#include <type_traits>

#include "ffgl/PluginRegistry.h"
#include "gl/Log.h"

#if defined(_WIN32)
#define VEX_EXPORT __declspec(dllexport)
#else
#define VEX_EXPORT __attribute__((visibility("default")))
#endif

// The kit's log channel takes the host's callback as it is.
static_assert(std::is_same_v<ffgl::LogCallbackFunc, ffglkit::LogSink>);

extern "C" {

VEX_EXPORT ffgl::FFMixed plugMain(uint32_t functionCode, ffgl::FFMixed inputValue, ffgl::FFInstanceID instanceID) {
  return ffglkit::Dispatch(functionCode, inputValue, instanceID);
}

VEX_EXPORT void SetLogCallback(ffgl::LogCallbackFunc callback) { ffglkit::SetLogCallback(callback); }

}  // extern "C"
