// The baseline for vexhost --bench: an FFGL effect that only copies its input, so
// the host's own cost per frame (clear, draw of one textured quad, glFinish) can be
// told apart from the cost of the effect being measured.
#include <new>

#include "ffgl/PluginRegistry.h"
#include "ffgl/QsPlugin.h"

#if defined(_WIN32)
#define VEX_EXPORT __declspec(dllexport)
#else
#define VEX_EXPORT __attribute__((visibility("default")))
#endif

namespace {

class PassThrough : public ffglqs::Effect {
 public:
  PassThrough() { SetFragmentShader("void main() { fragColor = texture(inputTexture, i_uv); }\n"); }
};

CFFGLPlugin* CreatePassThrough() { return new (std::nothrow) PassThrough(); }

ffglkit::PluginDescription Describe() {
  ffglkit::PluginDescription d;
  d.factory = &CreatePassThrough;
  d.id = "VXPT";
  d.name = "Pass Through";
  d.type = ffgl::FF_EFFECT;
  d.description = "Copies its input unchanged";
  return d;
}

const ffglkit::PluginRegistration registration(Describe());

}  // namespace

extern "C" {

VEX_EXPORT ffgl::FFMixed plugMain(uint32_t functionCode, ffgl::FFMixed inputValue, ffgl::FFInstanceID instanceID) {
  return ffglkit::Dispatch(functionCode, inputValue, instanceID);
}

VEX_EXPORT void SetLogCallback(ffgl::LogCallbackFunc callback) { ffglkit::SetLogCallback(callback); }

}  // extern "C"
