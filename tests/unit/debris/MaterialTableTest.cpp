// The material table and the choice of its row from the Material option.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "debris/MaterialTable.h"

namespace {

TEST(MaterialTable, RowFromTheMaterialOption) {
  const struct {
    int option, defaultMaterial, row;
  } cases[] = {
      {2, 6, 0},    // Fragment
      {5, 6, 3},    // Water
      {11, 6, 9},   // Digital
      {1, 6, 6},    // Auto: the effect's default row
      {1, 0, 0},    // Auto with another default
      {1, 42, 9},   // Auto with an out-of-range default is clamped
      {1, -3, 0},
      {12, 6, 9},   // beyond the last label
      {-4, 6, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vex::MaterialRow(c.option, c.defaultMaterial), c.row)
        << "option " << c.option << " default " << c.defaultMaterial;
  }
}

TEST(MaterialTable, AutoIsExactlyTheLightRowForTheLumenshadeDefault) {
  const vex::Material& light = vex::MaterialFor(8, 6);
  EXPECT_EQ(&vex::MaterialFor(1, 6), &light);
  EXPECT_EQ(std::memcmp(&vex::MaterialFor(1, 6), &vex::kMaterials[6].constants, sizeof(vex::Material)), 0);
  EXPECT_EQ(light.mShape, 5);
  EXPECT_EQ(light.mCollide, 0.0f);  // Collide and Ground change nothing for lights
}

TEST(MaterialTable, RecordHoldsTheFieldsInTheirFixedOrder) {
  EXPECT_EQ(offsetof(vex::Material, mG), 0u);
  EXPECT_EQ(offsetof(vex::Material, mFlutA), 5 * 4u);
  EXPECT_EQ(offsetof(vex::Material, mLife), 11 * 4u);
  EXPECT_EQ(offsetof(vex::Material, mTurb), 17 * 4u);
  EXPECT_EQ(offsetof(vex::Material, mShape), 18 * 4u);
  EXPECT_EQ(offsetof(vex::Material, mCollide), 22 * 4u);
}

TEST(MaterialTable, EveryRowIsUsable) {
  // Constants every formula divides by or takes ranges from.
  for (int r = 0; r < vex::kMaterialRows; ++r) {
    const vex::Material& m = vex::kMaterials[r].constants;
    SCOPED_TRACE(r);
    EXPECT_GT(m.mTau, 0.0f);
    EXPECT_GT(m.mLife, 0.0f);
    EXPECT_GT(m.mSizeMin, 0.0f);
    EXPECT_LT(m.mSizeMin, m.mSizeMax);
    EXPECT_GE(m.mShape, 0);
    EXPECT_LE(m.mShape, 8);
  }
}

}  // namespace

namespace {

TEST(MaterialTable, TheOptionLabelsNameTheRowsTheyPick) {
  const std::vector<std::string> labels = vex::MaterialOptionLabels();
  ASSERT_EQ(labels.size(), static_cast<size_t>(vex::kMaterialRows + vex::kFirstMaterialOption));
  EXPECT_EQ(labels[vex::kMaterialNone], "None");
  EXPECT_EQ(labels[vex::kMaterialAuto], "Auto");
  for (int option = vex::kFirstMaterialOption; option < static_cast<int>(labels.size()); ++option) {
    EXPECT_EQ(labels[option], vex::kMaterials[vex::MaterialRow(option, 0)].label) << option;
  }
  EXPECT_STREQ(vex::kMaterials[vex::MaterialRowOf(vex::MaterialKind::kLight)].label, "Light");
  EXPECT_STREQ(vex::kMaterials[vex::MaterialRowOf(vex::MaterialKind::kGasFire)].label, "Gas Fire");
}

}  // namespace
