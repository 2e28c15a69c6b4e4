// The baseline for vexhost --bench: an FFGL effect that only copies its input, so
// the host's own cost per frame (clear, draw of one textured quad, glFinish) can be
// told apart from the cost of the effect being measured. Its entry points are the
// plugin's own (plugin/Exports.cpp).
#include <new>

#include "ffgl/PluginRegistry.h"
#include "ffgl/QsPlugin.h"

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
