// The plugin's identity, registered when the library loads, and its instance factory.
#include <new>

#include "effects/DUDI_Lumenshade.h"
#include "ffgl/PluginRegistry.h"

namespace {

CFFGLPlugin* CreateLumenshade() { return new (std::nothrow) vex::DUDI_Lumenshade(); }

ffglkit::PluginDescription Describe() {
  ffglkit::PluginDescription d;
  d.factory = &CreateLumenshade;
  d.id = "VX9Q";
  d.name = "Vex Lumenshade";
  d.apiMajor = 2;
  d.apiMinor = 1;
  d.pluginMajor = 1;
  d.pluginMinor = 0;
  d.type = ffgl::FF_EFFECT;
  d.description = "";
  d.about = "";
  return d;
}

const ffglkit::PluginRegistration registration(Describe());

}  // namespace
