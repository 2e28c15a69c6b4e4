// The plugin-information record and the instance factory, registered once when the
// library is loaded, and the dispatcher that answers plugMain from them.
#pragma once

#include <memory>
#include <string>

#include "ffgl/FfglAbi.h"
#include "ffgl/PluginInstance.h"

namespace ffglkit {

using PluginFactory = CFFGLPlugin* (*)();

struct PluginDescription {
  PluginFactory factory = nullptr;
  const char* id = "";     // 4 characters
  const char* name = "";   // at most 16 characters
  uint32_t apiMajor = 2;
  uint32_t apiMinor = 1;
  uint32_t pluginMajor = 1;
  uint32_t pluginMinor = 0;
  uint32_t type = ffgl::FF_EFFECT;
  const char* description = "";
  const char* about = "";
};

// A static object of this type registers the plugin when the library loads.
class PluginRegistration {
 public:
  explicit PluginRegistration(const PluginDescription& description);
};

// The registered record, or null when nothing registered.
const ffgl::PluginInfoStruct* GetPluginInfo();

// plugMain's body. Never throws.
ffgl::FFMixed Dispatch(uint32_t functionCode, ffgl::FFMixed input, ffgl::FFInstanceID instance);

// For tests: whether the query instance exists and how many rendering instances live.
bool HasQueryInstance();
int LiveInstanceCount();

}  // namespace ffglkit
