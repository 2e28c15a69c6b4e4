// Every class of bad input ends vexhost with one error line and a non-zero exit,
// never a crash, and never leaves a file behind that looks complete but is not.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "HostProcess.h"
#include "host/Image.h"
#include "host/PngIo.h"

namespace {

using hosttest::ListFolder;
using hosttest::ProcessOptions;
using hosttest::RunVexhost;
using hosttest::ScratchDir;

struct BadCase {
  const char* name;
  // Builds the arguments (and any files they need) inside the scratch folder.
  std::function<std::vector<std::string>(const ScratchDir&)> args;
  int exitCode;
  const char* message;        // a fragment of the error line
  const char* fixtureMode;    // VEXFIXTURE_MODE for the fixture plugin, or null
  const char* stdinBytes;     // written to a file fed to standard input, or null
  size_t completeFrames;      // frames that are fully written before the failure
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> Render(const ScratchDir& d, std::vector<std::string> extra, const std::string& plugin) {
  std::vector<std::string> args = {"-s", "32x18", "-n", "3", "-o", d / "out", "--sheet", d / "out/sheet.png"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(plugin);
  return args;
}

const std::string kPassThrough = VEX_PASSTHROUGH_PATH;
const std::string kFixture = VEX_FIXTURE_FFGL_PATH;
const std::string kEffect = VEX_PLUGIN_PATH;

const BadCase kCases[] = {
    // Bad command lines.
    {"UnknownOption", [](const ScratchDir& d) { return Render(d, {"--frobnicate"}, kPassThrough); }, 2,
     "unknown option --frobnicate", nullptr, nullptr, 0},
    {"MissingValue", [](const ScratchDir&) { return std::vector<std::string>{kPassThrough, "--sheet"}; }, 2,
     "option --sheet needs a value", nullptr, nullptr, 0},
    {"ZeroSize", [](const ScratchDir& d) { return Render(d, {"-s", "0x90"}, kPassThrough); }, 2,
     "width and height must be at least 1", nullptr, nullptr, 0},
    {"SizeBeyondGL", [](const ScratchDir& d) { return Render(d, {"-s", "100000x90"}, kPassThrough); }, 2,
     "beyond this GL's limit", nullptr, nullptr, 0},
    {"SizeNotASize", [](const ScratchDir& d) { return Render(d, {"-s", "wide"}, kPassThrough); }, 2,
     "expected WIDTHxHEIGHT", nullptr, nullptr, 0},
    {"ZeroFrames", [](const ScratchDir& d) { return Render(d, {"-n", "0"}, kPassThrough); }, 2, "--frames '0'",
     nullptr, nullptr, 0},
    {"NegativeFps", [](const ScratchDir& d) { return Render(d, {"--fps", "-5"}, kPassThrough); }, 2, "--fps '-5'",
     nullptr, nullptr, 0},
    {"NothingToWrite", [](const ScratchDir&) { return std::vector<std::string>{kPassThrough}; }, 2,
     "nothing to write", nullptr, nullptr, 0},
    {"NoPlugin", [](const ScratchDir& d) { return std::vector<std::string>{"-o", d / "out"}; }, 2,
     "no plugin given", nullptr, nullptr, 0},
    {"UnknownParameter", [](const ScratchDir& d) { return Render(d, {"--set", "Nope=1"}, kEffect); }, 2,
     "no parameter 'Nope'", nullptr, nullptr, 0},
    {"UnknownOptionLabel", [](const ScratchDir& d) { return Render(d, {"--set", "Mode=Sparkle"}, kEffect); }, 2,
     "'Sparkle' is not one of its options (Fill, Dots, Both)", nullptr, nullptr, 0},
    {"ValueOutOfRange", [](const ScratchDir& d) { return Render(d, {"--set", "Hue=2"}, kEffect); }, 2,
     "Hue: 2 is outside its range 0 to 1", nullptr, nullptr, 0},
    {"BadVariantSetting", [](const ScratchDir& d) { return Render(d, {"--variant", "Motion_Decay=1"}, kEffect); }, 2,
     "outside its range 0 to 0.99", nullptr, nullptr, 0},
    {"RawInputWithoutSize", [](const ScratchDir& d) { return std::vector<std::string>{"-i", "-", "-o", d / "out", kPassThrough}; },
     2, "needs --size", nullptr, nullptr, 0},
    // Plugins that cannot be used.
    {"MissingPlugin", [](const ScratchDir& d) { return Render(d, {}, d / "missing.so"); }, 3,
     "No such file or directory", nullptr, nullptr, 0},
    {"PluginIsAFolder", [](const ScratchDir& d) { return Render(d, {}, d.Path()); }, 3, "is a folder", nullptr,
     nullptr, 0},
    {"PluginIsNotALibrary",
     [](const ScratchDir& d) {
       hosttest::WriteFile(d / "garbage.so", "this is not an ELF file\n");
       return Render(d, {}, d / "garbage.so");
     },
     3, "cannot load as a library", nullptr, nullptr, 0},
    {"LibraryWithoutPlugMain", [](const ScratchDir& d) { return Render(d, {}, VEX_FIXTURE_NOFFGL_PATH); }, 3,
     "not an FFGL plugin (no plugMain entry point)", nullptr, nullptr, 0},
    {"SourceNotEffect", [](const ScratchDir& d) { return Render(d, {}, kFixture); }, 3,
     "is a source plugin, not an effect", "source", nullptr, 0},
    {"FfglOnePlugin", [](const ScratchDir& d) { return Render(d, {}, kFixture); }, 3, "is an FFGL 1.5 plugin",
     "api1", nullptr, 0},
    {"InstanceFails", [](const ScratchDir& d) { return Render(d, {}, kFixture); }, 3,
     "failed to create an instance at 32x18 (code 18)", "noinstance", nullptr, 0},
    // Failures while rendering: the frames before are complete, nothing else is left.
    {"ProcessFails", [](const ScratchDir& d) { return Render(d, {}, kFixture); }, 1,
     "failed to process frame 0 (code 17)", "failframe", nullptr, 0},
    {"MissingInputFolder", [](const ScratchDir& d) { return Render(d, {"-i", d / "nothere"}, kPassThrough); }, 1,
     "No such file or directory", nullptr, nullptr, 0},
    {"MissingNumberedInput", [](const ScratchDir& d) { return Render(d, {"-i", d / "f_%04d.png"}, kPassThrough); }, 1,
     "no frames found", nullptr, nullptr, 0},
    {"DamagedInputPng",
     [](const ScratchDir& d) {
       std::string error;
       vexhost::MakeDirectories(d / "in", &error);
       vexhost::Image good(32, 18);
       vexhost::WritePngAtomic(d / "in/a.png", good, &error);
       hosttest::WriteFile(d / "in/b.png", "\x89PNG\r\n\x1a\nbroken");
       return Render(d, {"-i", d / "in"}, kPassThrough);
     },
     1, "not a readable PNG", nullptr, nullptr, 1},
    {"InputSizeChanges",
     [](const ScratchDir& d) {
       std::string error;
       vexhost::MakeDirectories(d / "in", &error);
       vexhost::WritePngAtomic(d / "in/a.png", vexhost::Image(32, 18), &error);
       vexhost::WritePngAtomic(d / "in/b.png", vexhost::Image(16, 18), &error);
       return Render(d, {"-i", d / "in"}, kPassThrough);
     },
     1, "is 16x18 but the sequence started at 32x18", nullptr, nullptr, 1},
    {"RawInputEndsInsideAFrame",
     [](const ScratchDir& d) { return Render(d, {"-i", "-", "-s", "2x2"}, kPassThrough); }, 1,
     "standard input ended inside frame 1 (8 of 16 bytes", nullptr, "0123456789abcdef01234567", 1},
    {"OutputUnderAFile",
     [](const ScratchDir& d) {
       hosttest::WriteFile(d / "file.txt", "x");
       return std::vector<std::string>{"-s", "32x18", "-n", "2", "-o", d / "file.txt/sub", kPassThrough};
     },
     1, "exists and is not a folder", nullptr, nullptr, 0},
};

class VexhostBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(VexhostBadInput, GivesOneErrorLineANonZeroExitAndNoPartialFiles) {
  const BadCase& c = GetParam();
  ScratchDir dir;
  ProcessOptions options;
  if (c.fixtureMode) options.env.push_back({"VEXFIXTURE_MODE", c.fixtureMode});
  if (c.stdinBytes) {
    hosttest::WriteFile(dir / "stdin", c.stdinBytes);
    options.stdinFile = dir / "stdin";
  }
  const auto r = RunVexhost(c.args(dir), options);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.signal, 0) << "vexhost crashed";
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  const auto lines = r.ErrLines();
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_EQ(lines[0].rfind("vexhost: error: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];

  // What is in the output folder is complete: whole frames only, no temporary
  // files and no contact sheet for a run that failed.
  const auto files = ListFolder(dir / "out");
  EXPECT_EQ(files.size(), c.completeFrames) << testing::PrintToString(files);
  for (const std::string& f : files) {
    EXPECT_NE(f[0], '.') << "temporary file left behind: " << f;
    vexhost::Image image;
    std::string error;
    EXPECT_TRUE(vexhost::ReadPng(dir / "out/" + f, 4096, &image, &error)) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, VexhostBadInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(VexhostLeaks, EachLeakIsNamedOnceAndStrictMakesItAnError) {
  ScratchDir dir;
  ProcessOptions options;
  options.env.push_back({"VEXFIXTURE_MODE", "leak"});
  const auto lenient = RunVexhost({"-s", "32x18", "-n", "3", "-o", dir / "out", VEX_FIXTURE_FFGL_PATH}, options);
  EXPECT_EQ(lenient.exitCode, 0) << lenient.err;
  auto count = [&](const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(lenient.err, "GL_BLEND is enabled (expected disabled)"), 1) << lenient.err;
  EXPECT_EQ(count(lenient.err, "GL_TEXTURE_2D on unit 0 has texture"), 1) << lenient.err;
  EXPECT_EQ(count(lenient.err, "GL_VIEWPORT is 0,0 1x1 (expected the host's 0,0 32x18)"), 1) << lenient.err;
  EXPECT_NE(lenient.err.find("after process (code 17) of 'Host Fixture' at frame 0"), std::string::npos);
  EXPECT_NE(lenient.err.find("left GL state behind 9 time(s), 3 kind(s)"), std::string::npos) << lenient.err;
  EXPECT_EQ(ListFolder(dir / "out").size(), 3u);

  const auto strict =
      RunVexhost({"-s", "32x18", "-n", "3", "-o", dir / "strict", "--strict", VEX_FIXTURE_FFGL_PATH}, options);
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_NE(strict.err.find("vexhost: error: the plugin leaked GL state (--strict)"), std::string::npos);
}

}  // namespace
