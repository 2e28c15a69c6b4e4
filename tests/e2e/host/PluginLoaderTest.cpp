// The loader in the test process, against the hand-written fixture plugin and the
// real effect: what it reads from a plugin, and one frame driven as a host drives it.
#include <gtest/gtest.h>

#include <cmath>

#include "host/FrameRunner.h"
#include "host/PluginLoader.h"
#include "host/SyntheticPerformer.h"
#include "tests/support/GLTestContext.h"

namespace {

using vexhost::PluginLoader;

class PluginLoaderTest : public vextest::GLTest {};

TEST_F(PluginLoaderTest, ReadsIdentityAndEveryKindOfParameterDescription) {
  // Clears VEXFIXTURE_MODE, the switch the error tests set for vexhost, so the fixture runs in its
  // plain mode in this process.
  unsetenv("VEXFIXTURE_MODE");
  PluginLoader loader;
  std::string error;
  ASSERT_TRUE(loader.Load(VEX_FIXTURE_FFGL_PATH, &error)) << error;
  const auto& info = loader.Info();
  EXPECT_EQ(info.id, "VXFX");
  EXPECT_EQ(info.name, "Host Fixture");
  EXPECT_EQ(info.apiMajor, 2u);
  EXPECT_EQ(info.apiMinor, 1u);
  EXPECT_EQ(info.versionMajor, 1u);
  EXPECT_EQ(info.versionMinor, 2u);
  EXPECT_EQ(info.description, "Fixture for host tests");
  EXPECT_TRUE(info.acceptsTime);
  EXPECT_EQ(info.maxInputs, 1u);
  ASSERT_EQ(info.params.size(), 4u);

  const auto& level = info.params[0];
  EXPECT_EQ(level.name, "Level");
  EXPECT_EQ(level.type, ffgl::FF_TYPE_STANDARD);
  EXPECT_FLOAT_EQ(level.defaultValue, 2.0f);
  EXPECT_FLOAT_EQ(level.max, 10.0f);
  EXPECT_EQ(level.group, "Look");
  EXPECT_TRUE(level.displayName.empty()) << "display names need an instance";

  const auto& shape = info.params[1];
  ASSERT_EQ(shape.elements.size(), 2u);
  EXPECT_EQ(shape.elements[1].label, "Square");
  EXPECT_FLOAT_EQ(shape.elements[1].value, 1.0f);
  EXPECT_EQ(info.params[2].type, ffgl::FF_TYPE_BOOLEAN);
  EXPECT_EQ(info.params[3].defaultText, "hi");
  loader.Unload();
  // Unload leaves the loader empty, and IsLoaded reports that.
  EXPECT_FALSE(loader.IsLoaded());
}

TEST_F(PluginLoaderTest, DrivesOneFrameWithTimeBeatAndSettingsAndReadsDisplayNames) {
  unsetenv("VEXFIXTURE_MODE");
  PluginLoader loader;
  std::string error;
  ASSERT_TRUE(loader.Load(VEX_FIXTURE_FFGL_PATH, &error)) << error;
  vexhost::FrameRunner runner;
  ASSERT_TRUE(runner.Create(8, 4, &error)) << error;
  ASSERT_TRUE(runner.UploadInput(vexhost::Image(8, 4), &error));
  runner.BeginFrame();
  ffgl::FFInstanceID instance = loader.Instantiate(runner.Viewport(), &error);
  ASSERT_NE(instance, nullptr) << error;
  loader.ReadDisplayNames(instance);
  EXPECT_EQ(loader.Info().params[0].displayName, "Level Of Detail");
  EXPECT_EQ(loader.Info().params[0].ShownName(), "Level Of Detail");
  EXPECT_EQ(loader.Info().params[1].ShownName(), "Shape");

  EXPECT_TRUE(loader.SetParameter(instance, 0, 6.0f));
  float value = 0.0f;
  EXPECT_TRUE(loader.GetParameter(instance, 0, &value));
  EXPECT_FLOAT_EQ(value, 6.0f);
  // Index 99 is past the fixture's four parameters.
  EXPECT_FALSE(loader.SetParameter(instance, 99, 1.0f)) << "the plugin's refusal is passed on";
  EXPECT_TRUE(loader.SetTime(instance, 2.5));
  EXPECT_TRUE(loader.SetBeatInfo(instance, 120.0f, 0.75f));
  vexhost::LeakReport leaks;
  // Quiet keeps leak reports off the output, but Total still counts them.
  leaks.SetQuiet(true);
  runner.BeginFrame();
  ASSERT_TRUE(runner.Process(&loader, instance));
  leaks.Check(runner.HostState(), "after process");
  EXPECT_EQ(leaks.Total(), 0);
  const vexhost::Image out = runner.ReadOutput();
  // The fixture clears to (Level / 10, time mod 1, bar phase). Level 6 gives 0.6 x 255 = 153, time
  // 2.5 gives 0.5 x 255 = 127.5, and the 0.75 from SetBeatInfo gives 191.25, each checked within
  // 1.
  EXPECT_NEAR(out.rgba[0], 0.6 * 255, 1.0);
  EXPECT_NEAR(out.rgba[1], 0.5 * 255, 1.0);
  EXPECT_NEAR(out.rgba[2], 0.75 * 255, 1.0);
  EXPECT_TRUE(loader.Deinstantiate(instance));
  runner.Release();
  loader.Unload();
}

// The real effect through the same loader: one frame of the performer, no state
// leaked by instantiate, process or de-instantiate, and the figure drawn.
TEST_F(PluginLoaderTest, RealEffectRendersAFrameWithoutLeakingState) {
  PluginLoader loader;
  std::string error;
  ASSERT_TRUE(loader.Load(VEX_PLUGIN_PATH, &error)) << error;
  // 21 matches the parameter list that the listing test expects from the effect.
  EXPECT_EQ(loader.Info().params.size(), 21u);
  vexhost::FrameRunner runner;
  ASSERT_TRUE(runner.Create(96, 54, &error)) << error;
  vexhost::LeakReport leaks;
  runner.BeginFrame();
  ffgl::FFInstanceID instance = loader.Instantiate(runner.Viewport(), &error);
  leaks.Check(runner.HostState(), "after instantiate");
  ASSERT_NE(instance, nullptr) << error;
  loader.ReadDisplayNames(instance);
  // Index 18 is Mask_Source, the nineteenth name in the effect's parameter order.
  EXPECT_EQ(loader.Info().params[18].ShownName(), "Mask Source");
  // Mode is parameter 0, and 0.0 picks Fill, the first of Fill, Dots and Both.
  ASSERT_TRUE(loader.SetParameter(instance, 0, 0.0f));  // Fill
  int covered = 0;
  // Three frames of the alpha-keyed performer at 30 fps, at times 0, 1/30 and 2/30, with the same
  // time sent to the renderer and to the plugin's clock.
  for (int frame = 0; frame < 3; ++frame) {
    const auto in = vexhost::SyntheticPerformer::Render(96, 54, frame / 30.0,
                                                        vexhost::SyntheticPerformer::Variant::Alpha);
    ASSERT_TRUE(runner.UploadInput(in, &error));
    loader.SetTime(instance, frame / 30.0);
    runner.BeginFrame();
    ASSERT_TRUE(runner.Process(&loader, instance));
    leaks.Check(runner.HostState(), "after process");
    const auto out = runner.ReadOutput();
    // The count is reset each frame, so only the last frame is tested. The loop reads the alpha
    // byte of each RGBA pixel, starting at index 3 and stepping by 4.
    covered = 0;
    for (size_t i = 3; i < out.rgba.size(); i += 4) covered += out.rgba[i] > 128;
  }
  // More than 200 of the 96 x 54 = 5184 pixels must be over half opaque.
  EXPECT_GT(covered, 200) << "the fill covers the figure";
  // A frame is begun before Deinstantiate, as before the other plugin calls, and the state is
  // checked after that call too.
  runner.BeginFrame();
  EXPECT_TRUE(loader.Deinstantiate(instance));
  leaks.Check(runner.HostState(), "after de-instantiate");
  // Total sums the leaks found at all three labelled stages over every frame.
  EXPECT_EQ(leaks.Total(), 0);
  runner.Release();
  loader.Unload();
}

}  // namespace
