// The host's parts that need no plugin: settings from the command line, option
// parsing, frame patterns, pixel conversions, PNG files, the contact sheet's choice
// of frames, the beat clock, the timing summary and the synthetic performer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "HostProcess.h"
#include "host/BenchJob.h"
#include "host/ContactSheet.h"
#include "host/HostClock.h"
#include "host/HostOptions.h"
#include "host/Image.h"
#include "host/ParamAssignment.h"
#include "host/PassSpans.h"
#include "host/PngIo.h"
#include "host/PngSequenceSource.h"
#include "host/ProgressBar.h"
#include "host/SyntheticPerformer.h"

namespace {

using namespace vexhost;

// Eight parameters, one of each kind the resolver treats differently: an option, a float whose
// minimum is left at its default (the range error below reads 0 to 0.99), an integer, a boolean, a
// text, and a display name that differs from the name. The last two options test label prefixes:
// "Mask_Source" has a label with punctuation, and "Material" has three labels that all start with
// "s".
std::vector<ParamInfo> SomeParams() {
  std::vector<ParamInfo> params(6);
  params[0].name = "Mode";
  params[0].type = ffgl::FF_TYPE_OPTION;
  params[0].elements = {{"Fill", 0.0f}, {"Dots", 1.0f}, {"Both", 2.0f}};
  params[1].name = "Motion_Decay";
  params[1].displayName = "Motion Decay";
  params[1].max = 0.99f;
  params[2].name = "Steps";
  params[2].type = ffgl::FF_TYPE_INTEGER;
  params[2].min = 1.0f;
  params[2].max = 8.0f;
  params[3].name = "Freeze";
  params[3].type = ffgl::FF_TYPE_BOOLEAN;
  params[4].name = "Caption";
  params[4].type = ffgl::FF_TYPE_TEXT;
  params[5].name = "Level";
  params[5].displayName = "Gain";
  // Growing to eight keeps the six entries already filled in and adds two default ones, which are
  // named next.
  params.resize(8);
  params[6].name = "Mask_Source";
  params[6].type = ffgl::FF_TYPE_OPTION;
  params[6].elements = {{"Alpha (Mattebloom)", 0.0f}, {"Luma Key", 1.0f}};
  params[7].name = "Material";
  params[7].type = ffgl::FF_TYPE_OPTION;
  params[7].elements = {{"None", 0.0f}, {"Solid", 1.0f}, {"Sparks", 2.0f}, {"Sand Dust", 3.0f}};
  // Each index equals the slot, so a case's expected index is simply the position in this vector.
  for (uint32_t i = 0; i < params.size(); ++i) params[i].index = i;
  return params;
}

// One row of the table. When ok is true, shownOrError must equal the resolved shown text exactly.
// When ok is false, index and expected are ignored and shownOrError need only appear somewhere in
// the error.
struct ResolveCase {
  const char* name;
  const char* value;
  bool ok;
  uint32_t index;
  float expected;
  const char* shownOrError;
};

// With this, gtest names a failing row as name=value in its output, rather than printing the
// struct's raw bytes.
void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name << "=" << c.value; }

class ResolveParamTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveParamTest, FindsTheParameterAndChecksTheValue) {
  const ResolveCase& c = GetParam();
  ParamValue v;
  std::string error;
  // Each case builds its own parameter list, so no row can change what another row sees.
  const bool ok = ResolveParam(SomeParams(), c.name, c.value, &v, &error);
  ASSERT_EQ(ok, c.ok) << error;
  if (ok) {
    EXPECT_EQ(v.index, c.index);
    EXPECT_FLOAT_EQ(v.value, c.expected);
    EXPECT_EQ(v.shown, c.shownOrError);
  } else {
    EXPECT_NE(error.find(c.shownOrError), std::string::npos) << error;
  }
}

// Names and option labels match regardless of case, and shown gives back the label's own case
// ("dots" shows as "Dots"). A number picks an option by index, so "0" gives Fill and "3" is
// refused for three options. Spaces around a number are trimmed. "1" is above Motion_Decay's
// maximum of 0.99. "2.5" fails for an integer. "solids" is refused even though "Solid" is a prefix
// of it.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolveParamTest,
    ::testing::Values(ResolveCase{"Mode", "Both", true, 0, 2.0f, "Both"},
                      ResolveCase{"mode", "dots", true, 0, 1.0f, "Dots"},
                      ResolveCase{"Mode", "0", true, 0, 0.0f, "Fill"},
                      ResolveCase{"Mode", "3", false, 0, 0, "not one of its options (Fill, Dots, Both)"},
                      ResolveCase{"Mode", "Sparkle", false, 0, 0, "'Sparkle' is not one of its options"},
                      ResolveCase{"Motion Decay", "0.5", true, 1, 0.5f, "0.5"},
                      ResolveCase{"motion_decay", " 0.99 ", true, 1, 0.99f, "0.99"},
                      ResolveCase{"Motion_Decay", "1", false, 0, 0, "1 is outside its range 0 to 0.99"},
                      ResolveCase{"Motion_Decay", "nan", false, 0, 0, "is not a number"},
                      ResolveCase{"Motion_Decay", "0.5x", false, 0, 0, "is not a number"},
                      ResolveCase{"Steps", "3", true, 2, 3.0f, "3"},
                      ResolveCase{"Steps", "2.5", false, 0, 0, "not a whole number"},
                      ResolveCase{"Freeze", "on", true, 3, 1.0f, "on"},
                      ResolveCase{"Freeze", "maybe", false, 0, 0, "is not on or off"},
                      ResolveCase{"Gain", "0.25", true, 5, 0.25f, "0.25"},
                      ResolveCase{"Nope", "1", false, 0, 0, "no parameter 'Nope'"},
                      // The start of one label is enough; several candidates are listed.
                      ResolveCase{"Mask_Source", "alpha", true, 6, 0.0f, "Alpha (Mattebloom)"},
                      ResolveCase{"Mask Source", "LUMA", true, 6, 1.0f, "Luma Key"},
                      ResolveCase{"Mode", "b", true, 0, 2.0f, "Both"},
                      ResolveCase{"Material", "sand d", true, 7, 3.0f, "Sand Dust"},
                      ResolveCase{"Material", "s", false, 0, 0, "'s' could be Solid, Sparks or Sand Dust"},
                      ResolveCase{"Material", "", false, 0, 0, "'' is not one of its options (None, Solid"},
                      ResolveCase{"Material", "solids", false, 0, 0, "'solids' is not one of its options"}));

// Text is kept byte for byte, including leading and trailing spaces, the comma and the '='. Number
// values, by contrast, are trimmed.
TEST(ResolveParam, TextKeepsTheTextAsGiven) {
  ParamValue v;
  std::string error;
  ASSERT_TRUE(ResolveParam(SomeParams(), "Caption", " a, b = c ", &v, &error));
  EXPECT_TRUE(v.isText);
  EXPECT_EQ(v.text, " a, b = c ");
}

// Renaming Level to MODE and clearing its display name leaves two parameters that differ only in
// case. "Mode" matches params[0] exactly and is accepted. "mode" matches both without case and
// must be refused.
TEST(ResolveParam, NamesThatOnlyDifferInCaseAreAmbiguous) {
  auto params = SomeParams();
  params[5].name = "MODE";
  params[5].displayName.clear();
  ParamValue v;
  std::string error;
  EXPECT_TRUE(ResolveParam(params, "Mode", "Fill", &v, &error)) << "an exact match wins";
  EXPECT_FALSE(ResolveParam(params, "mode", "1", &v, &error));
  EXPECT_NE(error.find("ambiguous"), std::string::npos) << error;
}

// Builds the argv a real main would receive: the program name first and a null pointer after the
// last argument. The char pointers point into the by-value args, which outlive the parse call.
// argc counts the program name but not the null.
bool Parse(std::vector<std::string> args, HostOptions* o, std::string* error) {
  args.insert(args.begin(), "vexhost");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return ParseHostOptions(static_cast<int>(args.size()), argv.data(), o, error);
}

TEST(HostOptions, ReadsARenderCommandLine) {
  HostOptions o;
  std::string error;
  // "320x180" splits into width and height. The first variant takes its label from the text before
  // the colon and carries two settings. The second has no label, so its whole text becomes the
  // label.
  ASSERT_TRUE(Parse({"-s", "320x180", "-n", "12", "--fps", "25", "--bpm", "128", "--set", "Mode=Both", "--variant",
                     "Studio:Studio_3D=1,Mode=Fill", "--variant", "Motion_Mode=Motion", "--background", "#102030",
                     "-o", "out", "--sheet", "s.png", "plugin.so"},
                    &o, &error))
      << error;
  EXPECT_EQ(o.mode, HostOptions::Mode::Render);
  EXPECT_EQ(o.width, 320);
  EXPECT_EQ(o.height, 180);
  EXPECT_EQ(o.frames, 12);
  EXPECT_DOUBLE_EQ(o.fps, 25.0);
  EXPECT_DOUBLE_EQ(o.bpm, 128.0);
  ASSERT_EQ(o.sets.size(), 1u);
  EXPECT_EQ(o.sets[0].value, "Both");
  ASSERT_EQ(o.variants.size(), 2u);
  EXPECT_EQ(o.variants[0].label, "Studio");
  EXPECT_EQ(o.variants[0].settings.size(), 2u);
  EXPECT_EQ(o.variants[1].label, "Motion_Mode=Motion");
  // With no label, the folder is the setting text with '=' turned into '-'.
  EXPECT_EQ(o.variants[1].folder, "Motion_Mode-Motion");
  EXPECT_EQ(o.background.kind, Background::Kind::Colour);
  // "#102030" is read as hex pairs, so green is 0x20.
  EXPECT_EQ(o.background.g, 0x20);
  EXPECT_EQ(o.pluginPath, "plugin.so");
  // The parser can run again in the same process.
  HostOptions again;
  ASSERT_TRUE(Parse({"--list", "other.so"}, &again, &error)) << error;
  EXPECT_EQ(again.mode, HostOptions::Mode::List);
  EXPECT_EQ(again.pluginPath, "other.so");
  // The same object is parsed into a second time, and afterwards sets holds exactly this command
  // line's one --set.
  ASSERT_TRUE(Parse({"--memory", "--set", "Motion_Mode=Motion", "p.so"}, &again, &error)) << error;
  EXPECT_EQ(again.mode, HostOptions::Mode::Memory);
  EXPECT_EQ(again.sets.size(), 1u);
}

// Each argument list must fail, and its error must contain the paired fragment. Together they
// cover conflicting modes, variants with raw or replayed output, duplicate folders, malformed
// settings, an unknown colour and two plugins.
TEST(HostOptions, RefusesCombinationsThatCannotWork) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--list", "--bench", "5", "p.so"}, "cannot be combined"},
      {{"--memory", "--bench", "5", "p.so"}, "cannot be combined"},
      {{"-o", "-", "--variant", "Mode=Fill", "p.so"}, "raw output"},
      {{"-i", "-", "-s", "8x8", "--variant", "Mode=Fill", "-o", "d", "p.so"}, "replay"},
      {{"-o", "d", "--variant", "A:Mode=Fill", "--variant", "A:Mode=Dots", "p.so"}, "share the folder 'A'"},
      {{"-o", "d", "--variant", "Mode", "p.so"}, "expected [LABEL:]NAME=VALUE"},
      {{"-o", "d", "--background", "purple", "p.so"}, "--background 'purple'"},
      {{"-o", "d", "a.so", "b.so"}, "more than one plugin"},
  };
  for (const auto& [args, fragment] : cases) {
    HostOptions o;
    std::string error;
    EXPECT_FALSE(Parse(args, &o, &error)) << testing::PrintToString(args);
    EXPECT_NE(error.find(fragment), std::string::npos) << error;
  }
}

// Labels that would climb out, be absolute, be hidden, be nested or be empty. Every mapped folder
// must be non-empty, contain no '/' and not start with a dot. A space becomes '_'.
TEST(HostOptions, VariantFoldersStayInsideTheOutputFolder) {
  for (const std::string label : {"../../etc", "/abs/path", ".hidden", "a/b", "..", ""}) {
    const std::string folder = FolderNameFor(label);
    EXPECT_EQ(folder.find('/'), std::string::npos) << label;
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder[0], '.') << label << " -> " << folder;
  }
  EXPECT_EQ(FolderNameFor("Studio 3D"), "Studio_3D");
}

// "%04d" pads 7 to "0007", and "%%" yields one literal '%'. Refused patterns: a non-number field,
// two fields, none, %n, a width without a leading zero, a zero width, and a trailing lone '%'.
TEST(FramePattern, ExpandsOneNumberFieldAndNothingElse) {
  std::string out;
  ASSERT_TRUE(ExpandFramePattern("clip/f_%04d.png", 7, &out));
  EXPECT_EQ(out, "clip/f_0007.png");
  ASSERT_TRUE(ExpandFramePattern("100%%/%d.png", 12345, &out));
  EXPECT_EQ(out, "100%/12345.png");
  for (const char* bad : {"f_%s.png", "%d_%d.png", "plain.png", "f_%n.png", "f_%4d.png", "f_%0d.png", "f_%"})
    EXPECT_FALSE(ExpandFramePattern(bad, 1, &out)) << bad;
}

TEST(ImageConversion, PremultiplyRoundTripAndViewing) {
  Image straight(4, 1);
  // The second pixel has alpha 128: 200·128/255 ≈ 100.4, which rounds to 100. The third pixel has
  // alpha 0, so its colour premultiplies to 0.
  const uint8_t px[4][4] = {{200, 100, 50, 255}, {200, 100, 50, 128}, {200, 100, 50, 0}, {255, 255, 255, 1}};
  for (int x = 0; x < 4; ++x) std::copy(px[x], px[x] + 4, straight.Pixel(x, 0));
  const Image pm = Premultiply(straight);
  EXPECT_EQ(pm.Pixel(1, 0)[0], 100);
  EXPECT_EQ(pm.Pixel(2, 0)[0], 0);
  const Image back = Unpremultiply(pm);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(back.Pixel(0, 0)[c], px[0][c]);
  // Going back through alpha 128 loses precision, so only nearness within 2 is required. Full
  // alpha round-trips exactly.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.Pixel(1, 0)[c], px[1][c], 2);
  EXPECT_EQ(back.Pixel(2, 0)[3], 0);

  // Colour above alpha (not valid premultiplied) saturates instead of wrapping.
  Image invalid(1, 1);
  // 200·255/100 = 510, which clamps to 255.
  invalid.rgba = {200, 0, 0, 100};
  EXPECT_EQ(Unpremultiply(invalid).rgba[0], 255);

  Background blue;
  blue.kind = Background::Kind::Colour;
  blue.b = 255;
  // Over the blue background, the transparent pixel shows pure opaque blue. The half-covered pixel
  // keeps red 100 (the background has no red). Its blue becomes 50·128/255 ≈ 25, plus 255·(1 −
  // 128/255) ≈ 127.
  const Image shown = ToViewable(pm, blue);
  EXPECT_EQ(std::vector<uint8_t>(shown.Pixel(2, 0), shown.Pixel(2, 0) + 4), (std::vector<uint8_t>{0, 0, 255, 255}));
  EXPECT_EQ(shown.Pixel(1, 0)[0], 100);
  EXPECT_NEAR(shown.Pixel(1, 0)[2], 25 + 127, 1);
}

// Shrinking 2×2 to 1×1 takes the plain mean of the four pixels. Red: (0+200+100+100)/4 = 100.
// Alpha: (0+255+255+255)/4 = 191.25, stored as 191.
TEST(ImageConversion, ResampleAveragesAreasAndFlipMirrorsRows) {
  Image image(2, 2);
  image.rgba = {0, 0, 0, 0, 200, 0, 0, 255, 100, 0, 0, 255, 100, 0, 0, 255};
  const Image one = Resample(image, 1, 1);
  EXPECT_EQ(one.rgba, (std::vector<uint8_t>{100, 0, 0, 191}));
  // Row 1 moves to row 0, so (0,0) gets 100, and the old (1,0) value of 200 lands at (1,1).
  FlipRows(&image);
  EXPECT_EQ(image.Pixel(0, 0)[0], 100);
  EXPECT_EQ(image.Pixel(1, 1)[0], 200);
}

TEST(PngFiles, RoundTripAndAtomicFailure) {
  hosttest::ScratchDir dir;
  Image image(5, 3);
  // i·7 wraps modulo 256, which gives varied bytes in every channel.
  for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<uint8_t>(i * 7);
  std::string error;
  ASSERT_TRUE(WritePngAtomic(dir / "a.png", image, &error)) << error;
  Image back;
  ASSERT_TRUE(ReadPng(dir / "a.png", 64, &back, &error)) << error;
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.rgba, image.rgba);
  EXPECT_EQ(hosttest::ListFolder(dir.Path()), (std::vector<std::string>{"a.png"})) << "no temporary file remains";
  // The same file read with a limit of 4 instead of 64 is refused. The 5×3 picture passes the
  // larger limit.
  EXPECT_FALSE(ReadPng(dir / "a.png", 4, &back, &error)) << "pictures beyond the limit are refused";
  EXPECT_NE(error.find("beyond the limit of 4"), std::string::npos) << error;
  // Neither a write into a missing folder nor a write of an empty picture may leave any file
  // behind, temporary or final.
  EXPECT_FALSE(WritePngAtomic(dir / "missing/b.png", image, &error));
  EXPECT_FALSE(WritePngAtomic(dir / "c.png", Image(), &error)) << "an empty picture is not written";
  EXPECT_EQ(hosttest::ListFolder(dir.Path()), (std::vector<std::string>{"a.png"}));
}

TEST(ContactSheetFrames, EvenlySpacedFromFirstToLast) {
  // The spacing is 89/5 = 17.8, so the picks are 0, 17.8, 35.6, 53.4, 71.2 and 89, which round to
  // the list shown. Asking for more frames than exist returns them all. Asking for one returns the
  // last. Zero frames gives none.
  EXPECT_EQ(ContactSheet::PickFrames(90, 6), (std::vector<int>{0, 18, 36, 53, 71, 89}));
  EXPECT_EQ(ContactSheet::PickFrames(4, 6), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ContactSheet::PickFrames(10, 1), (std::vector<int>{9}));
  EXPECT_TRUE(ContactSheet::PickFrames(0, 6).empty());
}

TEST(HostClock, BarPhaseRunsOverFourBeats) {
  // At 120 bpm a beat lasts 0.5 s and a bar 2 s. At 2.25 s the clock is 1.125 bars in, so the
  // phase is 0.125. Separately, 45 frames at 30 fps is 1.5 s.
  EXPECT_FLOAT_EQ(BarPhaseAt(0.0, 120.0), 0.0f);
  EXPECT_FLOAT_EQ(BarPhaseAt(0.5, 120.0), 0.25f);  // one beat of four
  EXPECT_FLOAT_EQ(BarPhaseAt(2.25, 120.0), 0.125f);
  EXPECT_DOUBLE_EQ(HostTimeOf(45, 30.0), 1.5);
}

TEST(BenchStatistics, MedianMinMax) {
  // An odd count takes the middle value after sorting. An even count averages the two middle
  // values: 2 and 3 give 2.5.
  const TimingStats odd = Summarise({5.0, 1.0, 3.0});
  EXPECT_DOUBLE_EQ(odd.median, 3.0);
  EXPECT_DOUBLE_EQ(odd.min, 1.0);
  EXPECT_DOUBLE_EQ(odd.max, 5.0);
  EXPECT_DOUBLE_EQ(Summarise({4.0, 1.0, 2.0, 3.0}).median, 2.5);
}

TEST(PassSpans, ReadsWholeTimerLinesWithThePluginsOwnNames) {
  PassLine line;
  // A "-" time is stored as -1.0, and the frame total is kept apart from the pass list.
  ASSERT_TRUE(ParsePassLine("passes ms: stabilise 1.500 history - mask 2.000 main 9.250 frame 12.800", &line));
  EXPECT_EQ(line.names, (std::vector<std::string>{"stabilise", "history", "mask", "main"}));
  EXPECT_EQ(line.ms, (std::vector<double>{1.5, -1.0, 2.0, 9.25}));
  EXPECT_DOUBLE_EQ(line.frameMs, 12.8);
  ASSERT_TRUE(ParsePassLine("passes ms (context 2): a 1 frame 1", &line));
  EXPECT_EQ(line.names, std::vector<std::string>{"a"});
  // Refused lines: no passes, no frame total, a frame without a number, a prefix before "passes",
  // a non-numeric, suffixed, negative or nan time, tokens after the frame, an unknown
  // parenthetical, and "msx".
  for (const char* bad : {"", "passes ms:", "passes ms: frame 1", "passes ms: a 1", "passes ms: a 1 frame -",
                          "shader log: passes ms: a 1 frame 1", "passes ms: a x frame 1", "passes ms: a 1x frame 1",
                          "passes ms: a -2 frame 1", "passes ms: a nan frame 1", "passes ms: a 1 frame 1 b 2",
                          "passes ms (other): a 1 frame 1", "passes msx: a 1 frame 1"})
    EXPECT_FALSE(ParsePassLine(bad, &line)) << bad;
}

// A line is the mean of the 30 calls before it; a window that reaches into the
// warm-up is left out, other text is handed back. A pass that ran in some windows
// counts as 0 in the others; one that ran in none stays "-".
TEST(PassSpans, AveragesOnlyWindowsAfterTheWarmUp) {
  const std::string line1 = "passes ms: stabilise 1 history - mask 10 main 20 frame 31\n";
  const std::string line2 = "passes ms: stabilise 3 history - mask - main 40 frame 43\n";
  // The 5 is the warm-up call count. Each Feed passes the number of calls made so far, so the
  // windows cover calls 1..30, 31..60, 61..90 and 91..120.
  SpanAverager spans(5);
  std::string other;
  spans.Feed("shader note\n" + line1, 30, &other);
  EXPECT_EQ(spans.Lines(), 0) << "calls 1..30 include the 5 warm-up calls";
  EXPECT_EQ(other, "shader note\n");
  spans.Feed(line2, 60, &other);
  spans.Feed(line1, 90, &other);
  spans.Feed("passes ms: other 1 frame 1\n", 120, &other);  // not the same passes: left out
  // Only line2 and line1 are averaged. Stabilise: (3+1)/2 = 2. History: "-" in both, so it stays
  // -1. Mask: (0+10)/2 = 5. Main: (40+20)/2 = 30. Frame: (43+31)/2 = 37.
  EXPECT_EQ(spans.Lines(), 2);
  EXPECT_EQ(spans.FramesCovered(), 60);
  const PassLine mean = spans.Mean();
  EXPECT_EQ(mean.names, (std::vector<std::string>{"stabilise", "history", "mask", "main"}));
  EXPECT_EQ(mean.ms, (std::vector<double>{2.0, -1.0, 5.0, 30.0}));
  EXPECT_DOUBLE_EQ(mean.frameMs, 37.0);
}

// What the effect needs from its test input: soft and translucent alpha, luma
// detail inside the body, a clear background, and movement.
TEST(SyntheticPerformer, HasRealAlphaLumaDetailAndMovesDeterministically) {
  const int w = 192, h = 108;
  using V = SyntheticPerformer::Variant;
  const Image a = SyntheticPerformer::Render(w, h, 0.0, V::Alpha);
  EXPECT_EQ(a.rgba, SyntheticPerformer::Render(w, h, 0.0, V::Alpha).rgba) << "same time, same picture";
  // A pixel is partial only when its alpha is strictly between 20 and 235. Luma, using Rec. 709
  // weights, is gathered from fully opaque pixels alone.
  int clear = 0, solid = 0, partial = 0;
  double sum = 0, sum2 = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    const int alpha = a.rgba[i + 3];
    clear += alpha == 0;
    solid += alpha == 255;
    partial += alpha > 20 && alpha < 235;
    if (alpha == 255) {
      const double l = 0.2126 * a.rgba[i] + 0.7152 * a.rgba[i + 1] + 0.0722 * a.rgba[i + 2];
      sum += l;
      sum2 += l * l;
    }
  }
  // More than half of the frame is clear, and more than a twentieth of it is opaque.
  EXPECT_GT(clear, w * h / 2);
  EXPECT_GT(solid, w * h / 20);
  EXPECT_GT(partial, 100) << "soft edges and the translucent scarf";
  // The spread is the standard deviation, taken as √(E[l²] − mean²).
  const double mean = sum / solid, spread = std::sqrt(sum2 / solid - mean * mean);
  EXPECT_GT(spread, 30.0) << "stripes, checks and shading give luma edges";

  // Over several seconds the figure moves across the frame and never reaches the corners.
  auto centroid = [&](const Image& img) {
    // The x centroid of pixels whose alpha is above 128.
    double cx = 0, n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (img.Pixel(x, y)[3] > 128) cx += x, n += 1;
    return cx / n;
  };
  double lo = 1e9, hi = -1e9;
  // 32 frames, from 0 to 7.75 s in quarter-second steps.
  for (double t = 0.0; t < 8.0; t += 0.25) {
    const Image f = SyntheticPerformer::Render(w, h, t, V::Alpha);
    lo = std::min(lo, centroid(f));
    hi = std::max(hi, centroid(f));
    // The corner blocks are h/8 = 13 rows by w/10 = 19 columns, at both the top left and the top
    // right.
    for (int y = 0; y < h / 8; ++y)
      for (int x = 0; x < w / 10; ++x) {
        ASSERT_EQ(f.Pixel(x, y)[3], 0) << "t " << t;
        ASSERT_EQ(f.Pixel(w - 1 - x, y)[3], 0) << "t " << t;
      }
  }
  // 0.25 of 192 is 48 pixels of horizontal travel.
  EXPECT_GT(hi - lo, w * 0.25) << "it travels across the frame";

  // The on-black variant is opaque everywhere, and its corner is pure black.
  const Image black = SyntheticPerformer::Render(w, h, 0.0, V::OnBlack);
  for (size_t i = 3; i < black.rgba.size(); i += 4) ASSERT_EQ(black.rgba[i], 255);
  EXPECT_EQ(black.Pixel(0, 0)[0] | black.Pixel(0, 0)[1] | black.Pixel(0, 0)[2], 0);
}

}  // namespace

namespace {

// What a progress display wrote, with a clock the test moves.
struct ProgressRun {
  // Output goes to a temporary file and is read back after Finish. The clock lambda returns the
  // member now, which is set before each Update, so the bar sees only the test's times.
  std::string Run(vexhost::ProgressBar::Style style, const std::vector<std::pair<double, int>>& updates) {
    FILE* out = std::tmpfile();
    vexhost::ProgressBar bar(style, 100, "vexhost");
    bar.SetOutput(out);
    bar.SetClock([this] { return now; });
    for (auto [t, done] : updates) {
      now = t;
      bar.Update(done);
    }
    bar.Finish();
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    return text;
  }
  double now = 0.0;
};

// Done rises by ten per tenth of a second: 100 frames over 10 s.
TEST(Progress, PlainLinesForALogABarForATerminalNothingWhenOff) {
  // One update a tenth of a second for ten seconds.
  std::vector<std::pair<double, int>> updates;
  for (int i = 1; i <= 100; ++i) updates.push_back({i * 0.1, i});
  const std::string lines = ProgressRun().Run(vexhost::ProgressBar::Style::Lines, updates);
  EXPECT_EQ(lines.find('\r'), std::string::npos) << "a log gets no carriage returns";
  EXPECT_EQ(lines.find('\033'), std::string::npos);
  // Silent for the first second, then a line every five seconds: at 1 s and 6 s.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
  // The first line comes at 1 s: 10 of 100 frames, 10 fps, and 90/10 = 9 s left. rfind at 0 checks
  // that the text starts with it.
  EXPECT_EQ(lines.rfind("vexhost: 10/100 frames (10%), 10.0 fps, 9 s left\n", 0), 0u) << lines;

  const std::string bar = ProgressRun().Run(vexhost::ProgressBar::Style::Bar, updates);
  // The bar redraws in place after '\r', never writes a newline, and ends by clearing its line
  // with "\r\033[K".
  EXPECT_NE(bar.find("\rvexhost [###"), std::string::npos) << bar;
  EXPECT_EQ(bar.find('\n'), std::string::npos);
  EXPECT_NE(bar.rfind("\r\033[K"), std::string::npos) << "the bar's line is cleared at the end";

  EXPECT_EQ(ProgressRun().Run(vexhost::ProgressBar::Style::Off, updates), "");
  // A short render prints nothing either way.
  EXPECT_EQ(ProgressRun().Run(vexhost::ProgressBar::Style::Lines, {{0.5, 100}}), "");
}

}  // namespace
