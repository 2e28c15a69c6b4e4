// vexhost driven as a subprocess, as scripts and users run it: listing, rendering
// the performer through the real effect, determinism, and the exact pictures the
// host writes for known inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <regex>
#include <sstream>
#include <vector>

#include "HostProcess.h"
#include "host/Image.h"
#include "host/PngIo.h"
#include "host/SyntheticPerformer.h"

namespace {

using hosttest::ListFolder;
using hosttest::ProcessOptions;
using hosttest::RunVexhost;
using hosttest::ScratchDir;
using vexhost::Image;

Image LoadPng(const std::string& path) {
  Image image;
  std::string error;
  EXPECT_TRUE(vexhost::ReadPng(path, 8192, &image, &error)) << error;
  return image;
}

std::string FramePath(const std::string& folder, int index) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame_%05d.png", index);
  return folder + name;
}

// Marks every pixel within `radius` pixels (square neighbourhood) of a covered one.
std::vector<bool> Dilate(const std::vector<bool>& mask, int w, int h, int radius) {
  std::vector<bool> rows(mask.size()), out(mask.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int d = -radius; d <= radius && !rows[y * w + x]; ++d) {
        const int xx = x + d;
        if (xx >= 0 && xx < w && mask[y * w + xx]) rows[y * w + x] = true;
      }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int d = -radius; d <= radius && !out[y * w + x]; ++d) {
        const int yy = y + d;
        if (yy >= 0 && yy < h && rows[yy * w + x]) out[y * w + x] = true;
      }
  return out;
}

TEST(VexhostList, PrintsTheEffectsTwentyOneParametersAsAHostSeesThem) {
  const auto r = RunVexhost({"--list", VEX_PLUGIN_PATH});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Vex Lumenshade  (id VX9Q, FFGL 2.1 effect, version 1.0, 1 input)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("21 parameters"), std::string::npos);
  EXPECT_NE(r.out.find("\nDraws a glowing single-hue look over a keyed performer"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nVex Lumenshade 1.0. Copyright (c) The Vex Lumenshade authors. MIT License.\n"),
            std::string::npos);

  std::vector<std::string> names;
  std::map<std::string, std::string> rows;
  std::istringstream lines(r.out);
  std::string line;
  const std::regex row(R"(^\s+(\d+)\s+(\S+)\s.*$)");
  std::smatch m;
  while (std::getline(lines, line))
    if (std::regex_match(line, m, row)) {
      EXPECT_EQ(std::stoi(m[1]), static_cast<int>(names.size())) << line;
      names.push_back(m[2]);
      rows[m[2]] = line;
    }
  const std::vector<std::string> expected = {
      "Mode",      "Hue",    "Density",     "Glow",    "Volume_3D",   "Mix",         "Motion_Mode",
      "Motion",    "Motion_Sens", "Motion_Decay", "Studio_3D", "Debris", "Collide",     "Ground",
      "Material",  "Edge_Smooth", "Inertia", "Scope",   "Mask_Source", "Luma_Key",    "Render_Scale"};
  EXPECT_EQ(names, expected);

  // Display names, types, defaults and ranges or labels, as the host read them.
  const std::vector<std::pair<std::string, std::string>> fragments = {
      {"Mode", "Mode          Look    option  Dots"},
      {"Studio_3D", "Studio 3D     Look "},
      {"Motion_Decay", "Motion Decay  Motion "},
      {"Material", "Material      Debris "},
      {"Inertia", "Inertia       Body "},
      {"Luma_Key", "Luma Key      Key "},
      {"Render_Scale", "Render Scale  Output "},
      {"Mode", "Fill | Dots | Both"},
      {"Motion_Sens", "Motion Sens"},
      {"Motion_Decay", "0.92"},
      {"Motion_Decay", "0 .. 0.99"},
      {"Inertia", "0 .. 2"},
      {"Material",
       "None | Auto | Fragment | Solid | Leaf Paper | Water | Viscous | Gas Fire | Light | Sparks | "
       "Sand Dust | Digital"},
      {"Scope", "Person"},
      {"Mask_Source", "Alpha (Mattebloom) | Luma Key"},
      {"Render_Scale", "Auto | Full | 75% | 50%"},
  };
  for (const auto& [name, fragment] : fragments)
    EXPECT_NE(rows[name].find(fragment), std::string::npos) << name << ": " << rows[name];
}

TEST(VexhostRender, PerformerThroughTheEffectHasTheLookOnTheFigureAndNothingAwayFromIt) {
  ScratchDir dir;
  const int w = 160, h = 90, frames = 8;
  const auto r = RunVexhost({"-s", "160x90", "-n", std::to_string(frames), "--set", "Mode=Fill", "--strict", "-o",
                             dir / "out", VEX_PLUGIN_PATH});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> expectedFiles;
  for (int f = 0; f < frames; ++f) expectedFiles.push_back(FramePath("", f).substr(1));
  EXPECT_EQ(ListFolder(dir / "out"), expectedFiles);

  for (int f = 0; f < frames; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const Image out = LoadPng(FramePath(dir / "out", f));
    ASSERT_EQ(out.width, w);
    ASSERT_EQ(out.height, h);
    const Image in = vexhost::SyntheticPerformer::Render(w, h, f / 30.0, vexhost::SyntheticPerformer::Variant::Alpha);
    std::vector<bool> figure(w * h), solid(w * h);
    for (int i = 0; i < w * h; ++i) {
      figure[i] = in.rgba[i * 4 + 3] > 0;
      solid[i] = in.rgba[i * 4 + 3] < 255;  // inverted: "not solid"
    }
    // Away from the figure (more than a fifth of the height from any of its pixels)
    // nothing may be drawn: the look, its glow and its inertia stay on the body.
    const std::vector<bool> near = Dilate(figure, w, h, h / 5);
    int stray = 0;
    for (int i = 0; i < w * h; ++i)
      if (!near[i] && out.rgba[i * 4 + 3] > 1) ++stray;
    EXPECT_EQ(stray, 0);
    // Deep inside the figure the fill covers it in the effect's hue (green at the
    // default Hue 0.36), where the input is red, white, blue and skin.
    const std::vector<bool> edge = Dilate(solid, w, h, 2);
    int inside = 0, tinted = 0;
    for (int i = 0; i < w * h; ++i) {
      if (edge[i]) continue;
      ++inside;
      const uint8_t* p = &out.rgba[i * 4];
      if (p[3] > 200 && p[1] > p[0] + 20 && p[1] > p[2] + 20) ++tinted;
    }
    ASSERT_GT(inside, 100);
    EXPECT_GT(tinted, inside * 8 / 10) << tinted << " of " << inside;
  }
}

TEST(VexhostRender, SameArgumentsGiveIdenticalFilesAndOtherSettingsDoNot) {
  ScratchDir dir;
  auto render = [&](const std::string& name, const std::string& hue) {
    return RunVexhost({"-s", "160x90", "-n", "6", "--set", "Mode=Both", "--set", "Hue=" + hue, "-o", dir / name,
                       "--sheet", dir / (name + ".png"), "--sheet-width", "80", VEX_PLUGIN_PATH});
  };
  ASSERT_EQ(render("a", "0.36").exitCode, 0);
  ASSERT_EQ(render("b", "0.36").exitCode, 0);
  ASSERT_EQ(render("c", "0.9").exitCode, 0);
  const auto files = ListFolder(dir / "a");
  ASSERT_EQ(files.size(), 6u);
  ASSERT_EQ(ListFolder(dir / "b"), files);
  int differing = 0;
  for (const std::string& f : files) {
    EXPECT_EQ(hosttest::ReadFile(dir / "a/" + f), hosttest::ReadFile(dir / "b/" + f)) << f;
    differing += hosttest::ReadFile(dir / "a/" + f) != hosttest::ReadFile(dir / "c/" + f);
  }
  EXPECT_EQ(hosttest::ReadFile(dir / "a.png"), hosttest::ReadFile(dir / "b.png"));
  EXPECT_EQ(differing, 6) << "a different hue must change every frame";
}

// Raw RGBA through the pass-through effect comes back as it went in: rows in the
// same order, straight alpha preserved up to the rounding of premultiplication.
TEST(VexhostRender, RawFramesOnStandardInputComeBackUnchangedThroughAPassThrough) {
  ScratchDir dir;
  const int w = 16, h = 8, frames = 3;
  std::string bytes;
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t a = x < 4 ? 0 : (x < 8 ? 128 : 255);
        bytes += static_cast<char>(y * 30);
        bytes += static_cast<char>(x * 15);
        bytes += static_cast<char>(f * 100);
        bytes += static_cast<char>(a);
      }
  hosttest::WriteFile(dir / "in.rgba", bytes);
  ProcessOptions options;
  options.stdinFile = dir / "in.rgba";
  const auto r = RunVexhost({"-i", "-", "-s", "16x8", "-o", "-", "-q", VEX_PASSTHROUGH_PATH}, options);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.out.size(), bytes.size());
  int worst = 0;
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const auto in = reinterpret_cast<const uint8_t*>(bytes.data() + i);
    const auto out = reinterpret_cast<const uint8_t*>(r.out.data() + i);
    EXPECT_EQ(out[3], in[3]) << "pixel " << i / 4;
    if (in[3] == 0) {
      EXPECT_EQ(out[0] | out[1] | out[2], 0) << "transparent pixels carry no colour";
    } else if (in[3] == 255) {
      for (int c = 0; c < 3; ++c) EXPECT_EQ(out[c], in[c]) << "pixel " << i / 4;
    } else {
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(out[c] - in[c]));
    }
  }
  EXPECT_LE(worst, 2) << "half-transparent colour after premultiply and back";
}

// Plugins may print on standard output (shader logs, say); with raw video there,
// their text must not end up between the frames.
TEST(VexhostRender, PluginOutputStaysOutOfTheRawVideoStream) {
  ProcessOptions options;
  options.env.push_back({"VEXFIXTURE_MODE", "chatty"});
  const auto r = RunVexhost({"-s", "8x4", "-n", "3", "-o", "-", VEX_FIXTURE_FFGL_PATH}, options);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.size(), 3u * 8 * 4 * 4);
  EXPECT_NE(r.err.find("fixture: processing a frame"), std::string::npos) << r.err;
}

TEST(VexhostRender, NumberedPngSequenceComesBackUnchangedThroughAPassThrough) {
  ScratchDir dir;
  std::vector<Image> inputs;
  for (int f = 0; f < 2; ++f) {
    Image image(12, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 12; ++x) {
        uint8_t* p = image.Pixel(x, y);
        p[0] = static_cast<uint8_t>(x * 20);
        p[1] = static_cast<uint8_t>(y * 40);
        p[2] = static_cast<uint8_t>(f * 200);
        p[3] = 255;
      }
    std::string error;
    ASSERT_TRUE(vexhost::MakeDirectories(dir / "in", &error));
    char name[64];
    std::snprintf(name, sizeof name, "/shot_%03d.png", f + 1);  // numbering from 1
    ASSERT_TRUE(vexhost::WritePngAtomic(dir / "in" + name, image, &error)) << error;
    inputs.push_back(image);
  }
  const auto r = RunVexhost({"-i", dir / "in/shot_%03d.png", "-o", dir / "out", "-q", VEX_PASSTHROUGH_PATH});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(ListFolder(dir / "out").size(), 2u) << "the clip ends with the input";
  for (int f = 0; f < 2; ++f) EXPECT_EQ(LoadPng(FramePath(dir / "out", f)).rgba, inputs[f].rgba) << "frame " << f;
}

TEST(VexhostRender, BackgroundOptionCompositesOverAColourOrAChecker) {
  ScratchDir dir;
  ASSERT_EQ(RunVexhost({"-s", "64x36", "-n", "1", "--background", "#ff0000", "-o", dir / "red", VEX_PASSTHROUGH_PATH})
                .exitCode,
            0);
  ASSERT_EQ(RunVexhost({"-s", "64x36", "-n", "1", "--background", "checker", "-o", dir / "chk", VEX_PASSTHROUGH_PATH})
                .exitCode,
            0);
  const Image red = LoadPng(FramePath(dir / "red", 0)), checker = LoadPng(FramePath(dir / "chk", 0));
  for (size_t i = 3; i < red.rgba.size(); i += 4) ASSERT_EQ(red.rgba[i], 255) << "composited frames are opaque";
  // The performer never reaches the corners: pure background there.
  EXPECT_EQ(std::vector<uint8_t>(red.Pixel(0, 0), red.Pixel(0, 0) + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(std::vector<uint8_t>(checker.Pixel(0, 0), checker.Pixel(0, 0) + 4),
            (std::vector<uint8_t>{204, 204, 204, 255}));
  EXPECT_EQ(checker.Pixel(8, 0)[0], 153) << "squares of 8 pixels alternate";
}

// The fixture plugin clears to (Level / 10, host time mod 1, bar phase): what it
// drew shows what the host sent.
TEST(VexhostRender, HostSendsSettingsByDisplayNameTimeAtOneOverFpsAndBeatPhase) {
  ScratchDir dir;
  const auto r = RunVexhost({"-s", "8x4", "-n", "4", "--fps", "4", "--bpm", "120", "--set", "level of detail=5",
                             "--set", "Shape=square", "--set", "Enabled=off", "--set", "Caption=hello world", "-o",
                             dir / "out", VEX_FIXTURE_FFGL_PATH});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (int f = 0; f < 4; ++f) {
    const Image out = LoadPng(FramePath(dir / "out", f));
    const double t = f / 4.0;
    const double phase = std::fmod(t * 120.0 / 60.0 / 4.0, 1.0);
    EXPECT_NEAR(out.Pixel(3, 2)[0], 127.5, 1.0) << "frame " << f;
    EXPECT_NEAR(out.Pixel(3, 2)[1], std::fmod(t, 1.0) * 255.0, 1.0) << "frame " << f;
    EXPECT_NEAR(out.Pixel(3, 2)[2], phase * 255.0, 1.0) << "frame " << f;
  }
}

TEST(VexhostRender, VariantsGetTheirOwnFoldersAndSheetRows) {
  ScratchDir dir;
  const auto r = RunVexhost({"-s", "32x18", "-n", "3", "--variant", "low:Level=1", "--variant", "Level=9", "-o",
                             dir / "out", "--sheet", dir / "sheets/sheet.png", "--sheet-width", "32",
                             VEX_FIXTURE_FFGL_PATH});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ListFolder(dir / "out"), (std::vector<std::string>{"Level-9", "low"}));
  EXPECT_EQ(ListFolder(dir / "out/low").size(), 3u);
  EXPECT_NEAR(LoadPng(FramePath(dir / "out/low", 0)).rgba[0], 25.5, 1.0);
  EXPECT_NEAR(LoadPng(FramePath(dir / "out/Level-9", 2)).rgba[0], 229.5, 1.0);
  const Image sheet = LoadPng(dir / "sheets/sheet.png");
  // Three tiles of 32 wide with their margins, and a title plus three rows
  // (input, low, Level=9).
  EXPECT_EQ(sheet.width, 10 * 2 + 3 * 32 + 2 * 4);
  const Image oneRow = [&] {
    const auto one = RunVexhost({"-s", "32x18", "-n", "3", "--sheet", dir / "one.png", "--sheet-width", "32",
                                 VEX_FIXTURE_FFGL_PATH});
    EXPECT_EQ(one.exitCode, 0);
    return LoadPng(dir / "one.png");
  }();
  const int rowHeight = (sheet.height - oneRow.height);
  EXPECT_GT(rowHeight, 18) << "one more clip adds one row of tiles with its label";
}

TEST(VexhostBench, TimesThePluginBesideThePassThroughBaseline) {
  const auto r = RunVexhost({"--bench", "3", "--warmup", "1", "-s", "64x36", VEX_PLUGIN_PATH});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::regex number(R"(\s+\d+\.\d{3})");
  std::istringstream lines(r.out);
  std::string line;
  int timed = 0;
  bool ratio = false;
  while (std::getline(lines, line)) {
    if (line.rfind("Vex Lumenshade", 0) == 0 || line.rfind("pass-through", 0) == 0) {
      EXPECT_EQ(std::distance(std::sregex_iterator(line.begin(), line.end(), number), std::sregex_iterator()), 3)
          << "median, min, max: " << line;
      ++timed;
    }
    ratio |= line.rfind("ratio", 0) == 0;
  }
  EXPECT_EQ(timed, 2) << r.out;
  EXPECT_TRUE(ratio) << r.out;
  EXPECT_NE(r.out.find("64x36, 3 frames after 1 warm-up"), std::string::npos) << r.out;
  // Too few frames for a timer window after the warm-up: the user is told how many.
  EXPECT_NE(r.out.find("give --bench 59 or more"), std::string::npos) << r.out;
}

// Where the frame goes: one column per pass of the plugin's pass table and one for
// the whole frame, taken from the plugin's messages through the host's log callback;
// a pass that did not run shows "-", and the passes that ran add up to the frame.
// The host does not echo the timer's lines as plugin messages.
TEST(VexhostBench, PrintsTheGpuTimeOfEachPassAndOfTheFrame) {
  const auto r = RunVexhost({"--bench", "30", "--warmup", "0", "-s", "32x18", VEX_PLUGIN_PATH});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string header = "pass timer ";
  const size_t at = r.out.find(header);
  ASSERT_NE(at, std::string::npos) << r.out;
  std::istringstream rest(r.out.substr(at));
  std::string names, values;
  std::getline(rest, names);
  std::getline(rest, values);
  std::istringstream nameWords(names.substr(header.size()));
  std::vector<std::string> columns;
  for (std::string word; nameWords >> word && word != "GPU";) columns.push_back(word);
  EXPECT_EQ(columns, (std::vector<std::string>{"stabilise", "history", "mask", "motion", "physics", "inertia", "reach",
                                               "disc", "main", "scale", "debris", "frame"}))
      << names;
  EXPECT_NE(names.find("mean of 30 measured frames"), std::string::npos) << names;
  ASSERT_EQ(values.rfind("Vex Lumenshade", 0), 0u) << values;
  std::istringstream valueWords(values.substr(std::string("Vex Lumenshade").size()));
  std::vector<std::string> figures;
  for (std::string word; valueWords >> word;) figures.push_back(word);
  ASSERT_EQ(figures.size(), columns.size()) << values;
  // The default look at this size: the key smoothed, no reveal, the inertia disc
  // drawn per pixel without the reach (a thumbnail) or the low-pass, no scaling, no
  // debris.
  const std::vector<bool> ran = {true, false, true, true, true, false, false, true, true, false, false, true};
  double sum = 0.0;
  for (size_t k = 0; k < figures.size(); ++k) {
    EXPECT_EQ(figures[k] != "-", ran[k]) << columns[k] << ": " << values;
    if (figures[k] == "-") continue;
    EXPECT_GT(std::stod(figures[k]), 0.0) << columns[k] << ": " << values;
    if (k + 1 < figures.size()) sum += std::stod(figures[k]);
  }
  const double frame = std::stod(figures.back());
  EXPECT_NEAR(sum, frame, 0.05 * frame) << values;
  EXPECT_EQ(r.err.find("plugin: passes ms"), std::string::npos) << r.err;
}

TEST(VexhostCli, HelpAndVersionSucceed) {
  const auto help = RunVexhost({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("usage: vexhost", 0), 0u);
  // Every input and output form is listed.
  for (const char* form : {"performer-black", "a video: any container", "FOLDER", "PATTERN", "FILE.png",
                           "FILE.mov      ProRes 4444", "FILE.mkv      FFV1", "FILE.webm     VP9",
                           "FILE.mp4      H.264", "--out -"})
    EXPECT_NE(help.out.find(form), std::string::npos) << form;
  EXPECT_EQ(RunVexhost({"--version"}).exitCode, 0);
}

}  // namespace
