/*
 * Declares the framework's parameters to the host from the one table kRows, keeps a handle to each
 * by name, and reads them back every frame into FrameValues through member pointers. A row is
 * either a range or an option, and its default comes from the row itself or from the effect's
 * EffectSetup. Declare stores the set-up first, then adds the wanted rows, then resolves the
 * handles. Read and Defaults depend on that set-up for the fallback values.
 */
#include "framework/FrameworkParams.h"

#include <array>
#include <cmath>

#include "ffgl/QsPlugin.h"
#include "framework/FrameSizes.h"

namespace vex {

namespace {

// When a parameter is declared: always, with the motion group, or for a 3D effect.
enum class When { kAlways, kMotionGroup, kStudio3D };
// Where an option's default comes from: its row, or the effect's set-up.
enum class DefaultFrom { kRow, kEffectScope, kEffectMaskSource };

using Labels = std::vector<std::string> (*)();

// One framework parameter: how it is declared to the host and the field of
// FrameValues it is read into. A range has no labels; an option has no range.
struct Row {
  const char* name;
  When when;
  float FrameValues::*field;  // the value as the host set it
  // The constructors below set exactly one of field and rounded; Store chooses by rounded.
  int FrameValues::*rounded;  // or the option it rounds to
  float defaultValue;
  float min;
  float max;
  Labels labels;
  DefaultFrom defaultFrom;
};

// A range has no labels, so Add declares it as a ParamRange with min and max.
constexpr Row Range(const char* name, float FrameValues::*field, float defaultValue, float min, float max,
                    When when = When::kAlways) {
  return {name, when, field, nullptr, defaultValue, min, max, nullptr, DefaultFrom::kRow};
}

// The default index is kept as a float; min and max are zero and unused, because labels is set.
constexpr Row Option(const char* name, float FrameValues::*field, Labels labels, int defaultIndex,
                     When when = When::kAlways) {
  return {name, when, field, nullptr, static_cast<float>(defaultIndex), 0.0f, 0.0f, labels, DefaultFrom::kRow};
}

// The zero default is never read: DefaultOf takes this row's default from the EffectSetup instead.
constexpr Row EffectOption(const char* name, float FrameValues::*field, Labels labels, DefaultFrom from) {
  return {name, When::kAlways, field, nullptr, 0.0f, 0.0f, 0.0f, labels, from};
}

// With field null, Store writes the rounded int rather than the raw float.
constexpr Row RoundedOption(const char* name, int FrameValues::*rounded, Labels labels, int defaultIndex) {
  return {name, When::kAlways, nullptr, rounded,          static_cast<float>(defaultIndex),
          0.0f, 0.0f,          labels,  DefaultFrom::kRow};
}

// A label's position is its option index, so index 0 here is "No Motion" and index 1 is "Motion".
std::vector<std::string> MotionModeLabels() { return {"No Motion", "Motion"}; }
std::vector<std::string> ScopeLabels() { return {"Full Frame", "Person"}; }
std::vector<std::string> MaskSourceLabels() { return {"Alpha (Mattebloom)", "Luma Key"}; }
std::vector<std::string> RenderScaleLabels() { return {"Auto", "Full", "75%", "50%"}; }

// Every framework parameter once, in the order hosts see them, with its default.
const std::array<Row, FrameworkParams::kCount> kRows = {{
    Option("Motion_Mode", &FrameValues::motionMode, MotionModeLabels, 0, When::kMotionGroup),  // No Motion
    Range("Motion", &FrameValues::motion, 1.0f, 0.0f, 1.0f, When::kMotionGroup),
    Range("Motion_Sens", &FrameValues::motionSens, 0.6f, 0.0f, 1.0f, When::kMotionGroup),
    Range("Motion_Decay", &FrameValues::motionDecay, 0.92f, 0.0f, 0.99f, When::kMotionGroup),
    Range("Studio_3D", &FrameValues::studio3D, 0.0f, 0.0f, 1.0f, When::kStudio3D),
    Range("Debris", &FrameValues::debris, 0.35f, 0.0f, 1.0f), Range("Collide", &FrameValues::collide, 1.0f, 0.0f, 1.0f),
    Range("Ground", &FrameValues::ground, 1.0f, 0.0f, 1.0f),
    RoundedOption("Material", &FrameValues::material, MaterialOptionLabels, kMaterialNone),
    Range("Edge_Smooth", &FrameValues::edgeSmooth, 0.8f, 0.0f, 1.0f),
    Range("Inertia", &FrameValues::inertia, 1.0f, 0.0f, 2.0f),
    EffectOption("Scope", &FrameValues::scope, ScopeLabels, DefaultFrom::kEffectScope),
    EffectOption("Mask_Source", &FrameValues::maskSource, MaskSourceLabels, DefaultFrom::kEffectMaskSource),
    Range("Luma_Key", &FrameValues::lumaKey, 0.12f, 0.0f, 1.0f),
    Option("Render_Scale", &FrameValues::renderScale, RenderScaleLabels, 0),  // Auto
}};

// A Studio_3D row is declared only for an effect whose set-up asks for it; a motion row only when
// motionGroup is true.
bool Wanted(const Row& row, const EffectSetup& setup, bool motionGroup) {
  switch (row.when) {
    case When::kMotionGroup:
      return motionGroup;
    case When::kStudio3D:
      return setup.studio3D;
    case When::kAlways:
      break;
  }
  return true;
}

// For example, Scope with the default set-up (kPerson) gives 1.0, and Mask_Source with kAlpha
// gives 0.0.
float DefaultOf(const Row& row, const EffectSetup& setup) {
  switch (row.defaultFrom) {
    case DefaultFrom::kEffectScope:
      return static_cast<float>(setup.defaultScope);
    case DefaultFrom::kEffectMaskSource:
      return static_cast<float>(setup.defaultMaskSource);
    case DefaultFrom::kRow:
      break;
  }
  return row.defaultValue;
}

// The float default is truncated to an option index, so 2.0 becomes option 2.
void Add(ffglqs::Plugin& plugin, const Row& row, const EffectSetup& setup) {
  const float d = DefaultOf(row, setup);
  if (row.labels) {
    plugin.AddParam(ffglqs::ParamOption::Create(row.name, row.labels(), static_cast<int>(d)));
  } else {
    plugin.AddParam(ffglqs::ParamRange::Create(row.name, d, ffgl::RangeStruct{row.min, row.max}));
  }
}

void Store(FrameValues& values, const Row& row, float value) {
  if (row.rounded) {
    values.*row.rounded = RoundHalfAway(value);
  } else {
    values.*row.field = value;
  }
}

}  // namespace

// setup_ is stored before Resolve and Read use it. Resolve runs after every Add so that each
// declared name can be found.
void FrameworkParams::Declare(ffglqs::Plugin& plugin, const EffectSetup& setup, bool motionGroup) {
  setup_ = setup;
  for (const Row& row : kRows)
    if (Wanted(row, setup, motionGroup)) Add(plugin, row, setup);
  Resolve(plugin);
}

void FrameworkParams::Resolve(const ffglqs::Plugin& plugin) {
  // Read falls back to the row's default wherever a handle is null.
  for (size_t i = 0; i < kRows.size(); ++i) handles_[i] = plugin.GetParam(kRows[i].name);
  // With no volume parameter the handle stays null, so Read leaves FrameValues::volume at 1.
  volume_ = setup_.volumeParam.empty() ? nullptr : plugin.GetParam(setup_.volumeParam);
}

FrameValues FrameworkParams::Read() const {
  FrameValues v;
  for (size_t i = 0; i < kRows.size(); ++i) {
    const Handle& handle = handles_[i];
    // A missing handle reads as the row's default, so an undeclared motion row still yields its
    // table value.
    Store(v, kRows[i], handle ? handle->GetValue() : DefaultOf(kRows[i], setup_));
  }
  // The volume is overwritten only when the effect named a volume parameter.
  if (volume_) v.volume = volume_->GetValue();
  return v;
}

// Every row is stored regardless of when, because no plugin is involved here.
FrameValues FrameworkParams::Defaults(const EffectSetup& setup) {
  FrameValues d;
  for (const Row& row : kRows) Store(d, row, DefaultOf(row, setup));
  return d;
}

}  // namespace vex
