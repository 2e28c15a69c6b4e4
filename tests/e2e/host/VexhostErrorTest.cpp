// Every class of bad input ends vexhost with one error line and a non-zero exit,
// never a crash, and never leaves a file behind that looks complete but is not.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "HostProcess.h"
#include "host/Image.h"
#include "host/PngIo.h"

namespace {

using hosttest::ListFolder;
using hosttest::ProcessOptions;
using hosttest::RunVexhost;
using hosttest::ScratchDir;

// One row per kind of bad input, with the exit code, error text and output-folder contents it must
// lead to.
struct BadCase {
  const char* name;
  // Builds the arguments (and any files they need) inside the scratch folder.
  std::function<std::vector<std::string>(const ScratchDir&)> args;
  // The table uses 2 for bad command lines and settings, 3 for plugins that cannot be used, and 1
  // for failures while reading input or rendering.
  int exitCode;
  const char* message;        // a fragment of the error line
  // This is passed to vexhost through its environment, so one fixture library can play several
  // broken plugins.
  const char* fixtureMode;    // VEXFIXTURE_MODE for the fixture plugin, or null
  const char* stdinBytes;     // written to a file fed to standard input, or null
  // This is the exact number of entries left in the out folder, and each must read back as a PNG.
  size_t completeFrames;      // frames that are fully written before the failure
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Builds a working command (32x18, three frames, a frame folder and a sheet inside it) so each
// case differs only by its extra options or plugin, with the plugin path last. Because the sheet
// sits inside out, a sheet left by a failed run shows up in the file count. Cases that repeat -s
// or -n place the bad value after the default.
std::vector<std::string> Render(const ScratchDir& d, std::vector<std::string> extra, const std::string& plugin) {
  std::vector<std::string> args = {"-s", "32x18", "-n", "3", "-o", d / "out", "--sheet", d / "out/sheet.png"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(plugin);
  return args;
}

// These paths come from build definitions: a pass-through effect, the hand-written fixture and the
// real effect.
const std::string kPassThrough = VEX_PASSTHROUGH_PATH;
const std::string kFixture = VEX_FIXTURE_FFGL_PATH;
const std::string kEffect = VEX_PLUGIN_PATH;

// The fixture cases share one plugin path and differ only by fixtureMode.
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
       // The file has a library's name but text inside, so the load fails after the file is found.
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
       // One good 32x18 frame comes first, then a file with the standard PNG signature and no
       // image after it, so one frame is written before the failure.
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
       // a.png starts the sequence at 32x18, and b.png's width of 16 breaks it after one frame is
       // written.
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
    // Video files and clear answers.
    {"UnreadableInputFile",
     [](const ScratchDir& d) {
       // This is text in a file with a video extension, so it is neither a picture nor a readable
       // video.
       hosttest::WriteFile(d / "clip.avi", "this is not a video\n");
       return Render(d, {"-i", d / "clip.avi"}, kPassThrough);
     },
     1, "clip.avi' is neither a PNG picture nor a video FFmpeg's libraries can read", nullptr, nullptr, 0},
    {"OutputNameOfAnotherFormat",
     [](const ScratchDir& d) { return std::vector<std::string>{"-o", d / "out/clip.avi", kPassThrough}; }, 2,
     "vexhost writes video as .mov (ProRes 4444, alpha), .mkv", nullptr, nullptr, 0},
    {"SinglePngAsOutput",
     [](const ScratchDir& d) { return std::vector<std::string>{"-o", d / "out/still.png", kPassThrough}; }, 2,
     "for PNG frames give a folder name without an extension", nullptr, nullptr, 0},
    {"OddSizeForH264",
     [](const ScratchDir& d) { return std::vector<std::string>{"-s", "33x18", "-o", d / "out/clip.mp4", kPassThrough}; },
     2, "H.264 needs an even width and height, and 33x18 is not", nullptr, nullptr, 0},
    {"AmbiguousOptionPrefix", [](const ScratchDir& d) { return Render(d, {"--set", "Material=s"}, kEffect); }, 2,
     "Material: 's' could be Solid, Sparks or Sand Dust", nullptr, nullptr, 0},
    {"BadSetBeforeAnyVideoIsWritten",
     [](const ScratchDir& d) {
       // The bad setting comes before an mkv and a sheet are named, and the empty out folder shows
       // that neither file is left behind.
       return std::vector<std::string>{"--set", "Hue=7", "-o", d / "out/clip.mkv", "--sheet", d / "out/s.png", kEffect};
     },
     2, "Hue: 7 is outside its range 0 to 1", nullptr, nullptr, 0},
    {"VideoOutputFailsMidway",
     [](const ScratchDir& d) { return std::vector<std::string>{"-s", "32x18", "-n", "6", "-o", d / "out/clip.mkv", kFixture}; },
     1, "failed to process frame 3 (code 17)", "faillater", nullptr, 0},
    {"OutputUnderAFile",
     [](const ScratchDir& d) {
       // A plain file stands where the output folder's parent should be. The out folder is never
       // used, so no files are expected there.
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
  // Only the child sees this variable, and the test process's environment is untouched.
  if (c.fixtureMode) options.env.push_back({"VEXFIXTURE_MODE", c.fixtureMode});
  if (c.stdinBytes) {
    // This file is fed to vexhost as standard input. For RawInputEndsInsideAFrame, a 2x2 RGBA
    // frame is 16 bytes and 24 bytes are given, so frame 0 is whole and frame 1 stops at 8 of 16.
    hosttest::WriteFile(dir / "stdin", c.stdinBytes);
    options.stdinFile = dir / "stdin";
  }
  const auto r = RunVexhost(c.args(dir), options);
  EXPECT_FALSE(r.timedOut);
  // A crash shows up as a signal, with exitCode left at -1.
  EXPECT_EQ(r.signal, 0) << "vexhost crashed";
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  const auto lines = r.ErrLines();
  // Standard error must hold exactly one non-empty line, and blank lines are not counted.
  ASSERT_EQ(lines.size(), 1u) << r.err;
  // rfind from position 0 tests that the line starts with the prefix.
  EXPECT_EQ(lines[0].rfind("vexhost: error: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];

  // What is in the output folder is complete: whole frames only, no temporary
  // files and no contact sheet for a run that failed.
  const auto files = ListFolder(dir / "out");
  // ListFolder gives an empty list when out was never made, which matches a count of 0.
  EXPECT_EQ(files.size(), c.completeFrames) << testing::PrintToString(files);
  for (const std::string& f : files) {
    // A name starting with a dot is taken to be a temporary file.
    EXPECT_NE(f[0], '.') << "temporary file left behind: " << f;
    vexhost::Image image;
    std::string error;
    // Every remaining file must decode as a PNG, so a half-written frame fails here.
    EXPECT_TRUE(vexhost::ReadPng(dir / "out/" + f, 4096, &image, &error)) << error;
  }
}

// Test names use each case's name, as in
// Cases/VexhostBadInput.GivesOneErrorLineANonZeroExitAndNoPartialFiles/UnknownOption.
INSTANTIATE_TEST_SUITE_P(Cases, VexhostBadInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Settings that do nothing, and a video that cannot keep the alpha: the run goes on
// and says so in one line.
struct WarningCase {
  const char* name;
  // Options added to a one-frame 32x18 run; an entry starting with OUT/ becomes a path inside the
  // scratch folder.
  std::vector<std::string> extra;
  const char* line;  // the one warning or note expected, or null for none
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

// Most warnings come in pairs: the setting alone, then with the setting it depends on, which must
// give no line. The pairs also show loose names and labels being accepted, such as frag, Motion
// Mode and luma.
const WarningCase kWarnings[] = {
    {"DebrisWithoutMaterial", {"--set", "Debris=1"},
     "vexhost: warning: Debris=1 has no effect while Material is None (choose a material, e.g. Material=Fragment)"},
    {"DebrisWithAMaterial", {"--set", "Debris=1", "--set", "Material=frag"}, nullptr},
    {"MotionWithoutMotionMode", {"--set", "Motion_Sens=0.9"},
     "vexhost: warning: Motion_Sens=0.9 has no effect while Motion_Mode is No Motion (set Motion_Mode=Motion)"},
    {"MotionWithMotionMode", {"--set", "Motion_Sens=0.9", "--set", "Motion Mode=motion"}, nullptr},
    {"LumaKeyWithAlphaMask", {"--set", "Luma_Key=0.3"},
     "vexhost: warning: Luma_Key=0.3 has no effect while Mask_Source is Alpha (Mattebloom)"},
    {"LumaKeyWithLumaMask", {"--set", "Luma_Key=0.3", "--set", "Mask_Source=luma"}, nullptr},
    {"OnlyTheVariantWithoutAMaterial",
     {"--set", "Collide=0.5", "--variant", "Shards:Material=Fragment", "--variant", "Plain:Mode=Fill"},
     "vexhost: warning: Collide=0.5 has no effect while Material is None (choose a material, e.g. "
     "Material=Fragment) in variant Plain"},
    {"H264KeepsNoAlpha", {"-o", "OUT/clip.mp4"}, "vexhost: note: '"},
};

class VexhostWarning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(VexhostWarning, SaysItOnceAndRendersAnyway) {
  const WarningCase& c = GetParam();
  ScratchDir dir;
  std::vector<std::string> args = {"-s", "32x18", "-n", "1"};
  // OUT/clip.mp4 becomes the scratch folder plus clip.mp4, because substr(4) drops the OUT/
  // prefix.
  for (std::string a : c.extra) args.push_back(a.rfind("OUT/", 0) == 0 ? dir / a.substr(4) : a);
  // The default frame folder is added only when a case names no output of its own.
  if (std::find(args.begin(), args.end(), "-o") == args.end()) args.insert(args.end(), {"-o", dir / "out"});
  args.push_back(kEffect);
  const auto r = RunVexhost(args);
  // Warnings must not change the exit code, so each case must still exit with 0.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> said;
  for (const std::string& line : r.ErrLines())
    if (line.rfind("vexhost: warning:", 0) == 0 || line.rfind("vexhost: note:", 0) == 0) said.push_back(line);
  if (!c.line) {
    EXPECT_TRUE(said.empty()) << r.err;
    return;
  }
  ASSERT_EQ(said.size(), 1u) << r.err;
  // The expected text is a prefix, so the H.264 note is matched only up to its quoted path.
  EXPECT_EQ(said[0].rfind(c.line, 0), 0u) << said[0];
  // Nothing of it with --quiet.
  args.insert(args.begin(), "--quiet");
  const auto quiet = RunVexhost(args);
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, VexhostWarning, ::testing::ValuesIn(kWarnings),
                         [](const ::testing::TestParamInfo<WarningCase>& info) { return std::string(info.param.name); });

// In leak mode the fixture leaves state behind, and over three frames the report counts 9 leaks of
// 3 kinds.
TEST(VexhostLeaks, EachLeakIsNamedOnceAndStrictMakesItAnError) {
  ScratchDir dir;
  ProcessOptions options;
  options.env.push_back({"VEXFIXTURE_MODE", "leak"});
  const auto lenient = RunVexhost({"-s", "32x18", "-n", "3", "-o", dir / "out", VEX_FIXTURE_FFGL_PATH}, options);
  EXPECT_EQ(lenient.exitCode, 0) << lenient.err;
  // Counts occurrences by resuming the search one character past each match.
  auto count = [&](const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  };
  // Each kind is named once even though it recurs, for example a 1x1 viewport where the host set
  // 32x18.
  EXPECT_EQ(count(lenient.err, "GL_BLEND is enabled (expected disabled)"), 1) << lenient.err;
  EXPECT_EQ(count(lenient.err, "GL_TEXTURE_2D on unit 0 has texture"), 1) << lenient.err;
  EXPECT_EQ(count(lenient.err, "GL_VIEWPORT is 0,0 1x1 (expected the host's 0,0 32x18)"), 1) << lenient.err;
  // The first report gives the stage, the plugin's name and the frame.
  EXPECT_NE(lenient.err.find("after process (code 17) of 'Host Fixture' at frame 0"), std::string::npos);
  EXPECT_NE(lenient.err.find("left GL state behind 9 time(s), 3 kind(s)"), std::string::npos) << lenient.err;
  // A leak alone does not stop the render, so all three frames are written.
  EXPECT_EQ(ListFolder(dir / "out").size(), 3u);

  const auto strict =
      RunVexhost({"-s", "32x18", "-n", "3", "-o", dir / "strict", "--strict", VEX_FIXTURE_FFGL_PATH}, options);
  // --strict turns the same leaks into an error and exit code 1.
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_NE(strict.err.find("vexhost: error: the plugin leaked GL state (--strict)"), std::string::npos);
}

}  // namespace
