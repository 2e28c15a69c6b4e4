#include "framework/ParamGroups.h"

namespace vex {

namespace {

struct GroupRow {
  const char* name;
  const char* group;
};

// Studio_3D is part of the look, beside the effect's own Volume_3D; the rest follow
// the stage of the frame they steer.
constexpr GroupRow kGroups[] = {
    {"Motion_Mode", "Motion"}, {"Motion", "Motion"},    {"Motion_Sens", "Motion"},  {"Motion_Decay", "Motion"},
    {"Studio_3D", "Look"},     {"Debris", "Debris"},    {"Collide", "Debris"},      {"Ground", "Debris"},
    {"Material", "Debris"},    {"Edge_Smooth", "Body"}, {"Inertia", "Body"},        {"Scope", "Key"},
    {"Mask_Source", "Key"},    {"Luma_Key", "Key"},     {"Render_Scale", "Output"},
};

}  // namespace

std::string FrameworkParamGroup(const std::string& name) {
  for (const GroupRow& row : kGroups)
    if (name == row.name) return row.group;
  return std::string();
}

}  // namespace vex
