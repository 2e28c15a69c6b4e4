/*
 * Holds one fixed record of debris constants per material and maps a rounded Material option to a
 * table row. Options 0 and 1 are "None" and "Auto", so a named material's row is its option minus
 * kFirstMaterialOption, and "Auto" takes the effect's default row. Every lookup path ends in a
 * clamp to 0..kMaterialRows-1, so no option value reads past the table. DebrisWanted is the
 * separate gate for "None" and a near-zero amount; the row functions themselves give a row even
 * for "None".
 */
#include "debris/MaterialTable.h"

#include <algorithm>

namespace vex {

// clang-format off
const MaterialEntry kMaterials[kMaterialRows] = {
  //                mG    mTau  mInh  mPop  mSpin mFlA  mFlW mStr  mExp mTw  mAdd mLife mSzMin mSzMax mSpawn mDrip mQ mTurb mShape mSzBy mRest mFric mCol
  {"Fragment", {0.03f, 0.3f, 2.0f, 0.13f, 3.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.8f, 0.012f, 0.034f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0.3f, 0.25f, 0.4f, 1.0f}},
  {"Solid", {4.9f, 2.5f, 1.2f, 0.35f, 6.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.2f, 0.012f, 0.03f, 1.0f, 0.0f, 0.0f, 0.0f, 1, 1.0f, 0.45f, 0.3f, 1.0f}},
  {"Leaf Paper", {4.9f, 0.09f, 1.4f, 0.2f, 1.5f, 0.28f, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.016f, 0.032f, 1.0f, 0.0f, 0.0f, 0.0f, 2, 0.5f, 0.1f, 0.6f, 1.0f}},
  {"Water", {4.9f, 1.5f, 1.3f, 0.45f, 0.0f, 0.0f, 0.0f, 0.12f, 0.0f, 0.0f, 0.0f, 1.4f, 0.004f, 0.012f, 2.2f, 1.0f, 0.0f, 0.0f, 3, -1.0f, 0.05f, 0.25f, 1.0f}},
  {"Viscous", {4.9f, 0.9f, 0.9f, 0.15f, 0.0f, 0.0f, 0.0f, 0.25f, 0.0f, 0.0f, 0.0f, 1.6f, 0.008f, 0.022f, 1.0f, 1.0f, 0.0f, 0.0f, 3, -0.5f, 0.0f, 0.9f, 1.0f}},
  {"Gas Fire", {-0.9f, 0.45f, 0.8f, 0.1f, 0.8f, 0.0f, 0.0f, 0.0f, 2.2f, 0.0f, 0.5f, 2.0f, 0.02f, 0.045f, 1.2f, 0.0f, 0.0f, 0.25f, 4, 1.0f, 0.0f, 0.05f, 1.0f}},
  {"Light", {0.0f, 0.35f, 0.7f, 0.08f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.006f, 0.016f, 1.6f, 0.0f, 0.0f, 0.05f, 5, 0.0f, 0.0f, 0.0f, 0.0f}},
  {"Sparks", {2.2f, 0.7f, 1.6f, 0.3f, 0.0f, 0.0f, 0.0f, 0.35f, 0.0f, 0.3f, 1.0f, 0.9f, 0.004f, 0.01f, 2.0f, 0.0f, 0.0f, 0.0f, 6, -0.3f, 0.5f, 0.2f, 1.0f}},
  {"Sand Dust", {4.9f, 0.22f, 1.1f, 0.15f, 0.0f, 0.0f, 0.0f, 0.05f, 0.0f, 0.0f, 0.0f, 1.6f, 0.003f, 0.007f, 3.0f, 0.0f, 0.0f, 0.02f, 7, 0.0f, 0.2f, 0.5f, 1.0f}},
  {"Digital", {3.0f, 0.6f, 1.0f, 0.12f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.2f, 0.008f, 0.02f, 1.2f, 0.0f, 1.0f, 0.0f, 8, 0.5f, 0.3f, 0.3f, 1.0f}},
};
// clang-format on

bool DebrisWanted(int materialOption, float amount) {
  constexpr float kMinAmount = 0.001f;
  // The test is strict: an amount of exactly 0.001 is still off, while "Auto" with any larger
  // amount runs.
  return materialOption != kMaterialNone && amount > kMinAmount;
}

std::vector<std::string> MaterialOptionLabels() {
  // These two come first so that a label's index equals its option value: row r sits at index r +
  // 2.
  std::vector<std::string> labels = {"None", "Auto"};
  for (const MaterialEntry& entry : kMaterials) labels.emplace_back(entry.label);
  return labels;
}

// A kind outside the enum's range lands on the first or last row.
int MaterialRowOf(MaterialKind kind) { return std::clamp(static_cast<int>(kind), 0, kMaterialRows - 1); }

int MaterialRow(int materialOption, int defaultMaterial) {
  // Option 5 gives row 3 (Water); "Auto" with a default of 42 gives row 9. Option 0 ("None") gives
  // -2, which the clamp below turns into row 0.
  const int row = materialOption == kMaterialAuto ? std::clamp(defaultMaterial, 0, kMaterialRows - 1)
                                                  : materialOption - kFirstMaterialOption;
  return std::clamp(row, 0, kMaterialRows - 1);
}

const Material& MaterialFor(int materialOption, int defaultMaterial) {
  // The reference points into the static table, so it stays valid for the whole run.
  return kMaterials[MaterialRow(materialOption, defaultMaterial)].constants;
}

}  // namespace vex
