// The plugin as a host shows it: identity, description and About, then one line
// per parameter with its name, display name, group (when the plugin gives groups),
// type, default and range or option labels.
#pragma once

#include <cstdio>

#include "host/PluginLoader.h"

namespace vexhost {
void PrintParamListing(std::FILE* out, const PluginInfo& info);
// A value as the listing writes it: an option's label, "on"/"off", or the number.
std::string FormatParamValue(const ParamInfo& param, float value);
}  // namespace vexhost
