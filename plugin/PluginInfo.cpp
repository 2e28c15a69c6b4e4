// The plugin's identity, registered when the library loads, and its instance factory.
#include <new>

#include "effects/DUDI_Lumenshade.h"
#include "ffgl/PluginRegistry.h"

namespace {

#if !defined(VEX_VERSION_MAJOR) || !defined(VEX_VERSION_MINOR)
#error "the build passes the project's version as VEX_VERSION_MAJOR and VEX_VERSION_MINOR"
#endif
#define VEX_TEXT(x) #x
#define VEX_NUMBER(x) VEX_TEXT(x)

// What a host's browser shows under the effect's name: plain ASCII, since hosts
// differ in the encodings they assume.
constexpr const char* kDescription =
    "Draws a glowing single-hue look over a keyed performer (fill, outline and sparkling edge dots) that "
    "follows the body, with optional 3D lighting, motion reveal and debris.";
constexpr const char* kAbout = "Vex Lumenshade " VEX_NUMBER(VEX_VERSION_MAJOR) "." VEX_NUMBER(
    VEX_VERSION_MINOR) ". Copyright (c) The Vex Lumenshade authors. MIT License.";

CFFGLPlugin* CreateLumenshade() { return new (std::nothrow) vex::DUDI_Lumenshade(); }

ffglkit::PluginDescription Describe() {
  ffglkit::PluginDescription d;
  d.factory = &CreateLumenshade;
  d.id = "VX9Q";
  d.name = "Vex Lumenshade";
  d.apiMajor = 2;
  d.apiMinor = 1;
  d.pluginMajor = VEX_VERSION_MAJOR;
  d.pluginMinor = VEX_VERSION_MINOR;
  d.type = ffgl::FF_EFFECT;
  d.description = kDescription;
  d.about = kAbout;
  return d;
}

const ffglkit::PluginRegistration registration(Describe());

}  // namespace
