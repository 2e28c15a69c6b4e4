// SetupEffect with small effects that vary what the framework adds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/FXBase.h"

namespace {

// A minimal body that names neither inertiaD nor bodyVel, so effects built from it get generic
// inertia (the first InertiaDetection case).
const char* const kPlainText = "void main()\n{\n    fragColor = srcPM(i_uv / maxUV);\n}\n";

// Parameters added before SetupEffect come first in host order, and SetupEffect appends the
// framework's groups after them.
class TestEffect : public vex::FXBase {
 public:
  struct Options {
    std::string text = kPlainText;
    // The default setup only turns studio3D on; every other field keeps EffectSetup's own
    // defaults.
    vex::EffectSetup setup = StudioSetup();
    bool ownMotionSens = false;
  };
  static vex::EffectSetup StudioSetup() {
    vex::EffectSetup setup;
    setup.studio3D = true;
    return setup;
  }
  explicit TestEffect(const Options& o) {
    AddRange("Amount", 0.5f, 0.0f, 1.0f);
    // An effect that declares its own Motion_Sens makes SetupEffect leave out its motion group
    // (see OwnMotionSensMeansNoMotionGroup).
    if (o.ownMotionSens) AddRange("Motion_Sens", 0.3f, 0.0f, 1.0f);
    SetupEffect(o.text, o.setup);
  }
  // Advances the frame clock one step; the clock tests call it once per frame.
  void Tick() { AdvanceClock(); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& p : GetParams()) names.push_back(p->GetName());
    return names;
  }
};

// The framework parameters that follow the motion and Studio_3D groups. They are the same in every
// variant below.
const std::vector<std::string> kTail = {"Debris", "Collide",     "Ground",   "Material",
                                        "Edge_Smooth", "Inertia", "Scope",  "Mask_Source",
                                        "Luma_Key",    "Render_Scale"};

// head is taken by value so it can be extended and returned without touching the caller's list.
std::vector<std::string> Concat(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

bool Contains(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

TEST(SetupEffect, StandardGroups) {
  const TestEffect fx({});
  // Default order: the effect's Amount, then the four motion parameters, then Studio_3D, then the
  // tail.
  EXPECT_EQ(fx.Names(), Concat({"Amount", "Motion_Mode", "Motion", "Motion_Sens", "Motion_Decay", "Studio_3D"}, kTail));
  EXPECT_TRUE(fx.motionReveal());
  EXPECT_TRUE(fx.motionPassEnabled());
  EXPECT_TRUE(fx.make3D());
  EXPECT_TRUE(Contains(fx.mainCode(), "#define FX_MOTION_REVEAL 1\n"));
  EXPECT_TRUE(Contains(fx.mainCode(), "#define FX_MAKE_3D 1\n"));
}

TEST(SetupEffect, OwnMotionSensMeansNoMotionGroup) {
  TestEffect::Options o;
  o.ownMotionSens = true;
  const TestEffect fx(o);
  // With its own Motion_Sens the effect keeps that one parameter at its own 0.3. Motion_Mode,
  // Motion and Motion_Decay are not added, and motion reveal and the motion pass are off.
  EXPECT_EQ(fx.Names(), Concat({"Amount", "Motion_Sens", "Studio_3D"}, kTail));
  EXPECT_FALSE(fx.motionReveal());
  EXPECT_FALSE(fx.motionPassEnabled());
  EXPECT_TRUE(Contains(fx.mainCode(), "#define FX_MOTION_REVEAL 0\n"));
  EXPECT_FLOAT_EQ(fx.ReadParam("Motion_Sens", -1.0f), 0.3f) << "the effect's own parameter stays";
}

TEST(SetupEffect, WithoutMake3D) {
  TestEffect::Options o;
  // Without studio3D there is no Studio_3D. Debris moves up to index 5: Amount is 0 and the motion
  // group is 1 to 4.
  o.setup.studio3D = false;
  const TestEffect fx(o);
  EXPECT_EQ(fx.Names(), Concat({"Amount", "Motion_Mode", "Motion", "Motion_Sens", "Motion_Decay"}, kTail));
  EXPECT_FALSE(fx.make3D());
  EXPECT_FALSE(fx.HasParam("Studio_3D"));
  EXPECT_TRUE(Contains(fx.mainCode(), "#define FX_MAKE_3D 0\n"));
  ASSERT_NE(fx.GetParamName(5), nullptr);
  EXPECT_STREQ(fx.GetParamName(5), "Debris");
}

TEST(SetupEffect, ScopeAndMaskSourceDefaultsAreTheEffects) {
  using vex::MaskSourceOption;
  using vex::ScopeOption;
  // The option values are indices: Person 1, Full Frame 0, Alpha 0, Luma Key 1.
  struct Case {
    ScopeOption scope;
    MaskSourceOption maskSource;
    float scopeValue, maskSourceValue;
  };
  const Case cases[] = {{ScopeOption::kPerson, MaskSourceOption::kAlpha, 1, 0},
                        {ScopeOption::kPerson, MaskSourceOption::kLumaKey, 1, 1},
                        {ScopeOption::kFullFrame, MaskSourceOption::kAlpha, 0, 0}};
  for (const Case& c : cases) {
    TestEffect::Options o;
    o.setup.defaultScope = c.scope;
    o.setup.defaultMaskSource = c.maskSource;
    const TestEffect fx(o);
    SCOPED_TRACE(testing::Message() << c.scopeValue << " " << c.maskSourceValue);
    EXPECT_EQ(fx.GetParam("Scope")->GetDefault(), c.scopeValue);
    EXPECT_EQ(fx.GetParam("Mask_Source")->GetDefault(), c.maskSourceValue);
    // Right after construction the live value is the chosen default.
    EXPECT_EQ(fx.ReadParam("Scope", -1.0f), c.scopeValue);
  }
}

TEST(SetupEffect, AutoMaterialIsARowOfTheTable) {
  struct Case {
    vex::MaterialKind given;
    int stored;
  };
  // The stored value stays within 0 to 9. Out-of-range kinds 12 and -3 land on the two ends, 9 and
  // 0.
  const Case cases[] = {{static_cast<vex::MaterialKind>(12), 9}, {static_cast<vex::MaterialKind>(-3), 0},
                        {vex::MaterialKind::kFragment, 0}, {vex::MaterialKind::kDigital, 9},
                        {vex::MaterialKind::kLight, 6}};
  for (const Case& c : cases) {
    TestEffect::Options o;
    o.setup.autoMaterial = c.given;
    EXPECT_EQ(TestEffect(o).defaultMaterial(), c.stored) << static_cast<int>(c.given);
  }
}

TEST(SetupEffect, InertiaDetection) {
  struct Case {
    const char* what;
    const char* text;
    bool generic;
  };
  // Detection goes by the text. Any mention of "inertia", even in a comment, or of bodyVel turns
  // generic inertia off, while the capitalised uniform name Inertia alone does not.
  const Case cases[] = {
      {"plain look", kPlainText, true},
      {"reads inertiaD", "void main() { vec2 d = inertiaD(i_uv); fragColor = vec4(d, 0, 1); }\n", false},
      {"a comment naming inertia", "// handles inertia itself\nvoid main() { fragColor = vec4(1); }\n", false},
      {"reads bodyVel", "void main() { fragColor = vec4(bodyVel(i_uv), 0, 1); }\n", false},
      {"only the Inertia uniform", "void main() { fragColor = vec4(Inertia); }\n", true},
  };
  for (const Case& c : cases) {
    TestEffect::Options o;
    o.text = c.text;
    const TestEffect fx(o);
    EXPECT_EQ(fx.genericInertia(), c.generic) << c.what;
    // The define in the composed code always mirrors the flag.
    EXPECT_TRUE(Contains(fx.mainCode(), std::string("#define FX_GENERIC_INERTIA ") + (c.generic ? "1\n" : "0\n")))
        << c.what;
  }
}

TEST(SetupEffect, DisplayNamesReplaceEveryUnderscore) {
  // Names with repeated, leading and trailing underscores.
  class Underscored : public vex::FXBase {
   public:
    Underscored() {
      AddRange("A_b_c", 0.0f, 0.0f, 1.0f);
      AddRange("_x_", 0.0f, 0.0f, 1.0f);
      SetupEffect(kPlainText, TestEffect::StudioSetup());
    }
  };
  const Underscored fx;
  EXPECT_EQ(*fx.GetParamDisplayName(0), "A b c");
  // Underscores at the ends become spaces too; nothing is trimmed.
  EXPECT_EQ(*fx.GetParamDisplayName(1), " x ");
  // Covers the framework's parameters as well as the two above.
  for (uint32_t i = 0; i < fx.GetNumParams(); ++i) {
    EXPECT_FALSE(Contains(*fx.GetParamDisplayName(i), "_")) << fx.GetParamName(i);
  }
}

TEST(FXBaseParams, ReadParamByExactName) {
  TestEffect fx({});
  // Inertia's default of 1.0 is found only by its exact, case-sensitive, whole name. Any other
  // name returns the fallback argument.
  EXPECT_FLOAT_EQ(fx.ReadParam("Inertia", -1.0f), 1.0f);
  EXPECT_FLOAT_EQ(fx.ReadParam("inertia", -1.0f), -1.0f) << "case-sensitive";
  EXPECT_FLOAT_EQ(fx.ReadParam("Inerti", -1.0f), -1.0f) << "whole name only";
  EXPECT_FLOAT_EQ(fx.ReadParam("Nope", 0.25f), 0.25f);

  // A host change is seen unchanged, including an option's index.
  const auto names = fx.Names();
  // Looked up by name because the index depends on the setup. With the default setup it is 9:
  // Amount, four motion parameters, Studio_3D, Debris, Collide, Ground, then Material.
  const uint32_t material = static_cast<uint32_t>(std::find(names.begin(), names.end(), "Material") - names.begin());
  ASSERT_EQ(fx.SetFloatParameter(material, 3.0f), ffgl::FF_SUCCESS);
  // An option reads back as the raw index 3.0, not rescaled.
  EXPECT_FLOAT_EQ(fx.ReadParam("Material", -1.0f), 3.0f);
}

TEST(FXBaseClock, FramesReachTheKitsUniformFields) {
  TestEffect fx({});
  EXPECT_EQ(fx.GetFrame(), 0);
  fx.Tick();
  EXPECT_EQ(fx.GetFrame(), 1);
  EXPECT_EQ(fx.clock().frame(), 1);
  EXPECT_EQ(fx.GetTime(), fx.clock().time());
  EXPECT_EQ(fx.GetDeltaTime(), fx.clock().deltaTime());
  // With the demo clock on, time is not checked against real time. Otherwise the first frame's
  // delta equals the whole time elapsed since construction.
  if (!vex::DemoClockEnabled()) {
    EXPECT_GE(fx.GetTime(), 0.0f);
    EXPECT_LT(fx.GetTime(), 60.0f) << "counts from construction";
    EXPECT_EQ(fx.GetDeltaTime(), fx.GetTime()) << "first frame";
  }
  fx.Tick();
  EXPECT_EQ(fx.GetFrame(), 2);
}

TEST(FXBaseClock, HostTimingReachesClockAndKit) {
  TestEffect fx({});
  // Before the host reports anything, the tempo is 120 and the phase 0.
  EXPECT_EQ(fx.GetBpm(), 120.0f);
  EXPECT_EQ(fx.GetBarPhase(), 0.0f);

  fx.SetTime(12.5);
  fx.SetBeatInfo(128.0f, 0.75f);
  EXPECT_EQ(fx.GetHostTime(), 12.5);
  EXPECT_EQ(fx.clock().hostTime(), 12.5);
  EXPECT_EQ(fx.GetBpm(), 128.0f);
  EXPECT_EQ(fx.GetBarPhase(), 0.75f);
  EXPECT_EQ(fx.clock().bpm(), 128.0f);
  EXPECT_EQ(fx.clock().phase(), 0.75f);

  // Garbage from a host is dropped in both places, so the uniforms stay finite.
  fx.SetTime(std::numeric_limits<double>::quiet_NaN());
  fx.SetBeatInfo(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(fx.GetHostTime(), 12.5);
  EXPECT_EQ(fx.clock().hostTime(), 12.5);
  EXPECT_EQ(fx.GetBpm(), 128.0f);
  EXPECT_EQ(fx.GetBarPhase(), 0.75f);
}

}  // namespace
