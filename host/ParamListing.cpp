/*
 * Prints a plugin's identity, its optional description and About text, then an aligned table with
 * one row per parameter. FormatParamValue renders a value as the default column shows it.
 * PrintParamListing makes two passes: the first measures every column and keeps the formatted
 * defaults, and the second prints the header and the rows at those widths.
 */
#include "host/ParamListing.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace vexhost {

namespace {
std::string Number(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

std::string FormatParamValue(const ParamInfo& param, float value) {
  // Text and file parameters show their default text in quotes, whatever value is passed. An
  // option value with no matching element falls back to the bare number.
  if (param.IsText()) return "\"" + param.defaultText + "\"";
  if (param.IsOption()) {
    for (const ParamElement& e : param.elements)
      if (e.value == value) return e.label;
    return Number(value);
  }
  if (param.type == ffgl::FF_TYPE_BOOLEAN || param.type == ffgl::FF_TYPE_EVENT) return value != 0.0f ? "on" : "off";
  return Number(value);
}

void PrintParamListing(std::FILE* out, const PluginInfo& info) {
  std::fprintf(out, "%s  (id %s, FFGL %u.%u %s, version %u.%u, %u input%s)\n", info.name.c_str(), info.id.c_str(),
               info.apiMajor, info.apiMinor, PluginTypeName(info.type), info.versionMajor, info.versionMinor,
               info.maxInputs, info.maxInputs == 1 ? "" : "s");
  if (!info.description.empty()) std::fprintf(out, "%s\n", info.description.c_str());
  if (!info.about.empty()) std::fprintf(out, "%s\n", info.about.c_str());
  std::fprintf(out, "%zu parameter%s\n", info.params.size(), info.params.size() == 1 ? "" : "s");
  if (info.params.empty()) return;
  // Each width starts at the length of its header word ("name", "shown as", "type", "default"), so
  // no column is narrower than its heading.
  size_t nameW = 4, shownW = 8, typeW = 4, defW = 7, groupW = 0;
  std::vector<std::string> defaults;
  for (const ParamInfo& p : info.params) groupW = std::max(groupW, p.group.size());
  if (groupW > 0) groupW = std::max<size_t>(groupW, 5);  // a column only when the plugin has groups
  for (const ParamInfo& p : info.params) {
    defaults.push_back(FormatParamValue(p, p.defaultValue));
    nameW = std::max(nameW, p.name.size());
    shownW = std::max(shownW, p.ShownName().size());
    typeW = std::max(typeW, std::string(ParamTypeName(p.type)).size());
    defW = std::max(defW, defaults.back().size());
  }
  const int nw = static_cast<int>(nameW), sw = static_cast<int>(shownW), tw = static_cast<int>(typeW),
            dw = static_cast<int>(defW);
  const int gw = static_cast<int>(groupW);
  // With no groups gw is 0 and gap is empty, so the group column and its spacing print as nothing
  // in both the header and the rows.
  const char* gap = gw > 0 ? "  " : "";
  std::fprintf(out, "  %3s  %-*s  %-*s  %-*s%s%-*s  %-*s  %s\n", "#", nw, "name", sw, "shown as", gw,
               gw > 0 ? "group" : "", gap, tw, "type", dw, "default", "range / options");
  for (size_t i = 0; i < info.params.size(); ++i) {
    const ParamInfo& p = info.params[i];
    std::string range;
    if (p.IsOption()) {
      // Options list their labels joined by " | ", and range and integer parameters show "min ..
      // max". Other types leave the column empty unless the parameter is hidden.
      for (const ParamElement& e : p.elements) range += (range.empty() ? "" : " | ") + e.label;
    } else if (p.type == ffgl::FF_TYPE_STANDARD || p.type == ffgl::FF_TYPE_INTEGER) {
      range = Number(p.min) + " .. " + Number(p.max);
    }
    if (!p.visible) range += "  (hidden)";
    std::fprintf(out, "  %3u  %-*s  %-*s  %-*s%s%-*s  %-*s  %s\n", p.index, nw, p.name.c_str(), sw,
                 p.ShownName().c_str(), gw, p.group.c_str(), gap, tw, ParamTypeName(p.type), dw, defaults[i].c_str(),
                 range.c_str());
  }
}

}  // namespace vexhost
