// Settings that do nothing in the combination chosen: a debris amount while no
// material is chosen, motion settings without motion reveal, a luma key threshold
// while the mask comes from the alpha. The rules go by parameter name (they are
// Vex Lumenshade's switches); a plugin without those names gets no hints.
#pragma once

#include <string>
#include <vector>

#include "host/ParamAssignment.h"
#include "host/PluginLoader.h"

namespace vexhost {

// One line (without the "vexhost: warning: " prefix) for each setting in `set` that
// has no effect, judged on the switches' values after `set` (their defaults where
// `set` leaves them alone). Later entries of `set` win, as when they are sent.
std::vector<std::string> IneffectiveSettings(const PluginInfo& info, const std::vector<ParamValue>& set);

}  // namespace vexhost
