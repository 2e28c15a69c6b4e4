// The sections a host's inspector shows the framework's parameters in (code 50):
// what a VJ reaches for together sits together.
#pragma once

#include <string>

namespace vex {

// The group of one of the framework's own parameters; empty for a name the
// framework does not declare.
std::string FrameworkParamGroup(const std::string& name);

}  // namespace vex
