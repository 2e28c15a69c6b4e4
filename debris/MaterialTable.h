// The debris materials: one fixed record of constants per material, selected by the
// Material option. The record layout is part of what the effect shows the outside
// world (it is the table behind the Material labels), so the field order is fixed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vex {

struct Material {
  float mG;        // gravity, uv/s²; 0 <= mG < 0.5 means a weak random gravity, negative rises
  float mTau;      // drag time constant of a middle-sized piece, seconds
  float mInherit;  // share of the body velocity taken at birth
  float mPop;      // outward pop speed along the outline normal at birth
  float mSpin;     // spin and tilt speed at birth
  float mFlutA;    // flutter: sway amplitude
  float mFlutW;    // flutter: angular frequency
  float mStretch;  // stretch along the travel per unit of speed
  float mExpand;   // growth over the life
  float mTwinkle;  // depth of the twinkle
  float mAdditive; // self-lit share of a cloud
  float mLife;     // life in seconds before the per-piece factor
  float mSizeMin;  // half side of a piece, frame heights
  float mSizeMax;
  float mSpawn;    // spawn rate factor
  float mDrip;     // above 0: drips off downward outlines of a body at rest
  float mQuant;    // above 0.5: snapped to a grid of its own size
  float mTurb;     // random velocity kicks
  int32_t mShape;  // shape drawn by the composite
  float mSizeBy;   // violent moves pull the size towards max (>= 0) or min (< 0)
  float mRest;     // restitution
  float mFric;     // friction
  float mCollide;  // collision strength; 0 turns off body, floor and walls
};

static_assert(sizeof(Material) == 23 * 4, "the material record is 23 packed 32-bit fields");

// The rows of the table, in the order of the Material option's labels.
enum class MaterialKind { kFragment, kSolid, kLeafPaper, kWater, kViscous, kGasFire, kLight, kSparks, kSandDust, kDigital };

constexpr int kMaterialRows = 10;
constexpr int kMaterialNone = 0;
constexpr int kMaterialAuto = 1;
// Row r belongs to Material option r + 2: the options "None" and "Auto" come first.
constexpr int kFirstMaterialOption = 2;

// One material: the label the host shows and the constants behind it.
struct MaterialEntry {
  const char* label;
  Material constants;
};

extern const MaterialEntry kMaterials[kMaterialRows];

// The Material option's labels: "None", "Auto", then every row's label.
std::vector<std::string> MaterialOptionLabels();

// Whether debris runs: Material (rounded) not "None" and Debris above 0.001. Here,
// with the table and no GL, so the frame plan can decide it.
bool DebrisWanted(int materialOption, float amount);

// The table row for a rounded Material option: option - 2 for a named material, the
// effect's default row for "Auto"; always a valid row (clamped to 0..9).
int MaterialRowOf(MaterialKind kind);
int MaterialRow(int materialOption, int defaultMaterial);
const Material& MaterialFor(int materialOption, int defaultMaterial);

}  // namespace vex
