// DUDI_Lumenshade's complete parameter list as a host sees it, and the settings
// its construction leaves on the framework.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "effects/DUDI_Lumenshade.h"
#include "framework/Composition.h"

namespace {

// One expected parameter. min and max are checked only on range rows and labels only on option
// rows. defaultValue is compared with both the reported default and the live value right after
// construction.
struct ParamRow {
  const char* name;
  const char* display;
  uint32_t type;
  float min, max;                   // ranges only
  std::vector<std::string> labels;  // options only
  float defaultValue;
};

// The loop below branches on `type == kRange` only, so any row whose type is not kRange is checked
// as an option.
const uint32_t kRange = ffgl::FF_TYPE_STANDARD;
const uint32_t kOption = ffgl::FF_TYPE_OPTION;

// Built once on first call and shared by every test here. Row order is the host's parameter order,
// so row i must match parameter index i. An option's default is an element index: Mode's 1.0 is
// "Dots" and Scope's 1.0 is "Person".
const std::vector<ParamRow>& ExpectedParams() {
  static const std::vector<ParamRow> rows = {
      {"Mode", "Mode", kOption, 0, 0, {"Fill", "Dots", "Both"}, 1.0f},
      {"Hue", "Hue", kRange, 0, 1, {}, 0.36f},
      {"Density", "Density", kRange, 0, 1, {}, 0.6f},
      {"Glow", "Glow", kRange, 0, 1, {}, 0.5f},
      {"Volume_3D", "Volume 3D", kRange, 0, 1, {}, 0.0f},
      {"Mix", "Mix", kRange, 0, 1, {}, 1.0f},
      {"Motion_Mode", "Motion Mode", kOption, 0, 0, {"No Motion", "Motion"}, 0.0f},
      {"Motion", "Motion", kRange, 0, 1, {}, 1.0f},
      {"Motion_Sens", "Motion Sens", kRange, 0, 1, {}, 0.6f},
      {"Motion_Decay", "Motion Decay", kRange, 0, 0.99f, {}, 0.92f},
      {"Studio_3D", "Studio 3D", kRange, 0, 1, {}, 0.0f},
      {"Debris", "Debris", kRange, 0, 1, {}, 0.35f},
      {"Collide", "Collide", kRange, 0, 1, {}, 1.0f},
      {"Ground", "Ground", kRange, 0, 1, {}, 1.0f},
      {"Material",
       "Material",
       kOption,
       0,
       0,
       {"None", "Auto", "Fragment", "Solid", "Leaf Paper", "Water", "Viscous", "Gas Fire", "Light", "Sparks",
        "Sand Dust", "Digital"},
       0.0f},
      {"Edge_Smooth", "Edge Smooth", kRange, 0, 1, {}, 0.8f},
      {"Inertia", "Inertia", kRange, 0, 2, {}, 1.0f},
      {"Scope", "Scope", kOption, 0, 0, {"Full Frame", "Person"}, 1.0f},
      {"Mask_Source", "Mask Source", kOption, 0, 0, {"Alpha (Mattebloom)", "Luma Key"}, 0.0f},
      {"Luma_Key", "Luma Key", kRange, 0, 1, {}, 0.12f},
      {"Render_Scale", "Render Scale", kOption, 0, 0, {"Auto", "Full", "75%", "50%"}, 0.0f},
  };
  return rows;
}

TEST(LumenshadeParams, HostSeesTheFullListInOrder) {
  vex::DUDI_Lumenshade fx;
  const auto& rows = ExpectedParams();
  // Both counts are asserted before the loop so that `GetParams()[i]` below never indexes past the
  // list.
  ASSERT_EQ(fx.GetNumParams(), rows.size());
  ASSERT_EQ(fx.GetParams().size(), rows.size());
  for (uint32_t i = 0; i < rows.size(); ++i) {
    const ParamRow& row = rows[i];
    // Every failure inside this iteration is reported with the row's name.
    SCOPED_TRACE(row.name);
    ASSERT_NE(fx.GetParamName(i), nullptr);
    EXPECT_STREQ(fx.GetParamName(i), row.name);
    EXPECT_EQ(fx.GetParams()[i]->GetName(), row.name);
    EXPECT_EQ(fx.GetParamType(i), row.type);
    // Asserted first, because the next line dereferences the optional.
    ASSERT_TRUE(fx.GetParamDefault(i).has_value());
    EXPECT_FLOAT_EQ(*fx.GetParamDefault(i), row.defaultValue);
    EXPECT_FLOAT_EQ(fx.GetParams()[i]->GetValue(), row.defaultValue);
    ASSERT_NE(fx.GetParamDisplayName(i), nullptr);
    // The display name is the name with each underscore turned into a space, e.g. "Motion_Decay"
    // becomes "Motion Decay".
    EXPECT_EQ(*fx.GetParamDisplayName(i), row.display);
    // Range rows must report their bounds and no elements. Motion_Decay stops at 0.99 and Inertia
    // at 2, not 1.
    if (row.type == kRange) {
      const std::optional<ffgl::RangeStruct> range = fx.GetParamRange(i);
      ASSERT_TRUE(range.has_value());
      EXPECT_FLOAT_EQ(range->min, row.min);
      EXPECT_FLOAT_EQ(range->max, row.max);
      EXPECT_EQ(fx.GetNumParamElements(i), 0u);
    } else {
      // Option rows list one element per label, and element k's value is k itself. Mode's default
      // of 1.0 therefore picks labels[1], "Dots".
      ASSERT_EQ(fx.GetNumParamElements(i), row.labels.size());
      for (uint32_t k = 0; k < row.labels.size(); ++k) {
        ASSERT_NE(fx.GetParamElementName(i, k), nullptr);
        EXPECT_EQ(fx.GetParamElementName(i, k), row.labels[k]);
        EXPECT_EQ(fx.GetParamElementValue(i, k), std::optional<float>(static_cast<float>(k)));
      }
    }
  }
  // Out-of-range questions are answered, not crashed on.
  EXPECT_EQ(fx.GetParamName(static_cast<uint32_t>(rows.size())), nullptr);
  // Index rows.size() is one past the last parameter and must give nullptr for both the name and
  // the display name.
  EXPECT_EQ(fx.GetParamDisplayName(static_cast<uint32_t>(rows.size())), nullptr);
}

TEST(LumenshadeParams, DisplayNamesRaiseNoEvents) {
  vex::DUDI_Lumenshade fx;
  // Zero-initialised so that numEvents is written by the call and not left over.
  ffgl::GetParamEventsStruct request{};
  ASSERT_EQ(fx.TakeParamEvents(&request), ffgl::FF_SUCCESS);
  EXPECT_EQ(request.numEvents, 0u);
}

TEST(LumenshadeParams, SettingsAndComposedProgram) {
  vex::DUDI_Lumenshade fx;
  EXPECT_EQ(fx.GetMinInputs(), 1);
  EXPECT_EQ(fx.GetMaxInputs(), 1);
  EXPECT_EQ(fx.defaultMaterial(), 6);
  EXPECT_TRUE(fx.make3D());
  EXPECT_TRUE(fx.motionReveal());
  EXPECT_TRUE(fx.motionPassEnabled());
  EXPECT_TRUE(fx.genericInertia());

  const std::string& code = fx.mainCode();
  // `rfind(x, 0) == 0` is a prefix test: the code must begin with the framework header built with
  // all three flags true.
  EXPECT_EQ(code.rfind(vex::FrameworkHeader({true, true, true}), 0), 0u) << "header first, all three defines on";
  EXPECT_NE(code.find("void fxMainVex()"), std::string::npos);

  // The kit's source: preamble, one float uniform per parameter in host order, then the body.
  const std::string source = fx.BuildFragmentSource();
  // `at` only moves forward, so each uniform must be declared after the previous row's. The
  // declarations must appear in host order, not merely exist.
  size_t at = 0;
  for (const ParamRow& row : ExpectedParams()) {
    const size_t next = source.find(std::string("uniform float ") + row.name + ";\n", at);
    ASSERT_NE(next, std::string::npos) << row.name;
    at = next;
  }
  // `at` now holds the last uniform's position, so the effect's body must come after every
  // declaration.
  EXPECT_LT(at, source.find(code));
}

TEST(LumenshadeParams, InstancesAreIndependent) {
  vex::DUDI_Lumenshade a;
  vex::DUDI_Lumenshade b;
  // Index 1 is Hue in the table above. b keeps the default 0.36, showing that parameter values are
  // per instance while the composed code is the same for both.
  ASSERT_EQ(a.SetFloatParameter(1, 0.9f), ffgl::FF_SUCCESS);
  EXPECT_FLOAT_EQ(a.ReadParam("Hue", -1.0f), 0.9f);
  EXPECT_FLOAT_EQ(b.ReadParam("Hue", -1.0f), 0.36f);
  EXPECT_EQ(a.mainCode(), b.mainCode());
}

}  // namespace
