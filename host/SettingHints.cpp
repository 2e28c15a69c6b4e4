/*
 * Finds the parameter values a run sends that a switch's current setting makes ineffective, and
 * turns each one into a warning line. IneffectiveSettings goes through the rule table and looks
 * each switch up by name. It takes the switch's value from the last numeric entry for it in the
 * list, or from its default. When that value is the rule's off value, it reports each dependent
 * setting the list sets explicitly.
 */
#include "host/SettingHints.h"

#include <algorithm>
#include <cmath>

namespace vexhost {

namespace {

struct Rule {
  const char* switchName;  // the option that turns the others off
  float offValue;          // its value while they are off
  std::vector<const char*> settings;
  const char* hint;  // how to turn them on
};

const Rule kRules[] = {
    {"Material", 0.0f, {"Debris", "Collide", "Ground"}, "choose a material, e.g. Material=Fragment"},
    {"Motion_Mode", 0.0f, {"Motion", "Motion_Sens", "Motion_Decay"}, "set Motion_Mode=Motion"},
    {"Mask_Source", 0.0f, {"Luma_Key"}, "set \"Mask_Source=Luma Key\""},
};

const ParamInfo* Find(const PluginInfo& info, const std::string& name) {
  for (const ParamInfo& p : info.params)
    if (p.name == name) return &p;
  return nullptr;
}

// The value sent last for a parameter, or its default.
const ParamValue* LastSet(const std::vector<ParamValue>& set, uint32_t index) {
  for (auto it = set.rbegin(); it != set.rend(); ++it)
    if (it->index == index && !it->isText) return &*it;
  return nullptr;
}

std::string Label(const ParamInfo& p, float value) {
  for (const ParamElement& e : p.elements)
    if (e.value == value) return e.label;
  // A value with no element falls back to to_string, so 0 shows as "0.000000".
  return std::to_string(value);
}

}  // namespace

std::vector<std::string> IneffectiveSettings(const PluginInfo& info, const std::vector<ParamValue>& set) {
  std::vector<std::string> lines;
  for (const Rule& rule : kRules) {
    const ParamInfo* sw = Find(info, rule.switchName);
    // A rule is skipped when its switch is missing, or when a parameter has the switch's name but
    // is not an option.
    if (!sw || !sw->IsOption()) continue;
    const ParamValue* chosen = LastSet(set, sw->index);
    const float value = chosen ? chosen->value : sw->defaultValue;
    // A value within 0.5 of the off value counts as off: with offValue 0, a value of 0.3 is off
    // and 1 is not.
    if (std::fabs(value - rule.offValue) > 0.5f) continue;
    for (const char* name : rule.settings) {
      const ParamInfo* p = Find(info, name);
      const ParamValue* v = p ? LastSet(set, p->index) : nullptr;
      // Dependent settings left at their default are never reported, only the ones the list sets.
      if (!v) continue;
      lines.push_back(p->name + "=" + v->shown + " has no effect while " + sw->name + " is " + Label(*sw, value) +
                      " (" + rule.hint + ")");
    }
  }
  return lines;
}

}  // namespace vexhost
