// Turns "Name=Value" from the command line into the value a host sends with code 8:
// the parameter is found by its name or its display name (case and the difference
// between "_" and " " do not matter), an option by its label, its number or an
// unambiguous start of its label (the candidates are listed otherwise), and a
// value outside the parameter's range is refused rather than sent.
#pragma once

#include <string>
#include <vector>

#include "host/PluginLoader.h"

namespace vexhost {

struct ParamValue {
  uint32_t index = 0;
  std::string name;   // the parameter's name
  bool isText = false;
  float value = 0.0f;
  std::string text;   // text and file parameters
  std::string shown;  // how the value reads: the option label or the number
};

// Splits "Name=Value" at the first '='; false when there is no name or no '='.
bool SplitAssignment(const std::string& assignment, std::string* name, std::string* value);

bool ResolveParam(const std::vector<ParamInfo>& params, const std::string& name, const std::string& value,
                  ParamValue* out, std::string* error);

}  // namespace vexhost
