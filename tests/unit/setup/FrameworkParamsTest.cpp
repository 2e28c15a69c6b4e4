// The framework's parameters as the frame reads them: once per frame through the
// handles kept at declaration, with the declared defaults until the host sets them.
#include <gtest/gtest.h>

#include <string>

#include "ffgl/QsPlugin.h"
#include "framework/FrameworkParams.h"

namespace {

// A minimal effect that declares no parameters itself, so its parameter list holds only what
// Declare adds and what a test adds by hand.
class Bare : public ffglqs::Effect {
 public:
  ffgl::FFResult Render(ffgl::ProcessOpenGLStruct*) override { return ffgl::FF_SUCCESS; }
  // Linear scan by name; ~0u means no parameter of that name, which the tests use to check that
  // something was not declared.
  uint32_t IndexOf(const std::string& name) const {
    for (uint32_t i = 0; i < GetParams().size(); ++i)
      if (GetParams()[i]->GetName() == name) return i;
    return ~0u;
  }
};

TEST(FrameworkParams, AFreshInstanceReadsTheDeclaredDefaults) {
  vex::EffectSetup setup;
  // These two defaults read back below as 0.0 for scope and 1.0 for the mask source.
  setup.defaultScope = vex::ScopeOption::kFullFrame;
  setup.defaultMaskSource = vex::MaskSourceOption::kLumaKey;
  Bare plugin;
  vex::FrameworkParams params;
  params.Declare(plugin, setup, /*motionGroup*/ true);
  const vex::FrameValues read = params.Read();
  const vex::FrameValues defaults = vex::FrameworkParams::Defaults(setup);
  EXPECT_EQ(read.motionSens, 0.6f);
  EXPECT_EQ(read.scope, 0.0f);
  EXPECT_EQ(read.maskSource, 1.0f);
  // Every declared parameter, not just those checked by name, must still sit at its declared
  // default.
  for (const auto& p : plugin.GetParams()) EXPECT_EQ(p->GetValue(), p->GetDefault()) << p->GetName();
  EXPECT_EQ(read.motionMode, defaults.motionMode);
  EXPECT_EQ(read.motion, defaults.motion);
  EXPECT_EQ(read.motionDecay, defaults.motionDecay);
  EXPECT_EQ(read.debris, defaults.debris);
  EXPECT_EQ(read.material, defaults.material);
  EXPECT_EQ(read.edgeSmooth, defaults.edgeSmooth);
  EXPECT_EQ(read.inertia, defaults.inertia);
  EXPECT_EQ(read.lumaKey, defaults.lumaKey);
  EXPECT_EQ(read.renderScale, defaults.renderScale);
}

TEST(FrameworkParams, HostChangesReachTheNextReadAsDeclaredValues) {
  Bare plugin;
  vex::FrameworkParams params;
  params.Declare(plugin, vex::EffectSetup{}, true);
  // ASSERT stops the test if a name is missing, so Read never runs on a half-set plugin.
  ASSERT_EQ(plugin.SetFloatParameter(plugin.IndexOf("Inertia"), 1.75f), ffgl::FF_SUCCESS);
  ASSERT_EQ(plugin.SetFloatParameter(plugin.IndexOf("Material"), 2.5f), ffgl::FF_SUCCESS);
  ASSERT_EQ(plugin.SetFloatParameter(plugin.IndexOf("Mask_Source"), 0.7f), ffgl::FF_SUCCESS);
  const vex::FrameValues read = params.Read();
  EXPECT_EQ(read.inertia, 1.75f);
  // Material is set to 2.5 and comes back as 3, the nearest option rounding the half upward.
  EXPECT_EQ(read.material, 3);
  EXPECT_EQ(read.maskSource, 1.0f) << "an option is stored as its nearest option";
}

TEST(FrameworkParams, AnEffectsOwnMotionSensIsTheOneRead) {
  Bare plugin;
  plugin.AddParam(ffglqs::ParamRange::Create("Motion_Sens", 0.3f, ffgl::RangeStruct{0.0f, 1.0f}));
  vex::FrameworkParams params;
  // Without the motion group no Motion_Mode is declared, and the effect's own Motion_Sens of 0.3
  // replaces the framework default of 0.6.
  params.Declare(plugin, vex::EffectSetup{}, /*motionGroup*/ false);
  EXPECT_EQ(plugin.IndexOf("Motion_Mode"), ~0u);
  const vex::FrameValues read = params.Read();
  EXPECT_EQ(read.motionSens, 0.3f);
  EXPECT_EQ(read.motionMode, 0.0f) << "a missing Motion_Mode reads as No Motion";
}

}  // namespace
