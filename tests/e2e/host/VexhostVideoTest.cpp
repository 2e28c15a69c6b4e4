// Real video in and out of vexhost: a short clip with alpha, made here with FFmpeg's
// libraries, rendered through the effect into every container vexhost writes and
// decoded again; the clip's alpha and timestamps reaching the plugin; no partial
// video left behind by a failed or interrupted run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "HostProcess.h"
#include "VideoClip.h"
#include "host/Image.h"
#include "host/PngIo.h"
#include "host/SyntheticPerformer.h"

namespace {

using hosttest::ClipFormat;
using hosttest::DecodeClip;
using hosttest::DecodedClip;
using hosttest::EncodeClip;
using hosttest::ListFolder;
using hosttest::RunVexhost;
using hosttest::ScratchDir;
using vexhost::Image;

constexpr int kWidth = 64, kHeight = 36, kFrames = 12;

// The built-in performer: a moving figure with a real, soft alpha channel.
std::vector<Image> PerformerFrames(int count) {
  std::vector<Image> frames;
  for (int i = 0; i < count; ++i)
    frames.push_back(
        vexhost::SyntheticPerformer::Render(kWidth, kHeight, i / 25.0, vexhost::SyntheticPerformer::Variant::Alpha));
  return frames;
}

Image LoadPng(const std::string& path) {
  Image image;
  std::string error;
  EXPECT_TRUE(vexhost::ReadPng(path, 4096, &image, &error)) << error;
  return image;
}

std::string FramePath(const std::string& folder, int index) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame_%05d.png", index);
  return folder + name;
}

// Mean absolute difference of two straight-alpha pictures, compared premultiplied
// (the colour of a transparent pixel means nothing), in 8-bit levels.
double MeanDifference(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height) return 1e9;
  double sum = 0.0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    for (int c = 0; c < 4; ++c) {
      const double wa = c == 3 ? 255.0 : a.rgba[i + 3], wb = c == 3 ? 255.0 : b.rgba[i + 3];
      sum += std::fabs(a.rgba[i + c] * wa / 255.0 - b.rgba[i + c] * wb / 255.0);
    }
  return sum / static_cast<double>(a.rgba.size());
}

double MeanAlphaDifference(const Image& a, const Image& b) {
  double sum = 0.0;
  for (size_t i = 3; i < a.rgba.size(); i += 4) sum += std::fabs(a.rgba[i] - b.rgba[i]);
  return sum / static_cast<double>(a.rgba.size() / 4);
}

Image OverBlack(const Image& straight) {
  vexhost::Background black{vexhost::Background::Kind::Colour, 0, 0, 0};
  return vexhost::ToViewable(vexhost::Premultiply(straight), black);
}

struct Container {
  const char* extension;
  const char* codec;  // as the libraries name the decoded stream's codec
  bool alpha;
  double tolerance;  // mean difference from the PNG frames of the same render, 8-bit levels
};

// FFV1 is lossless; ProRes 4444 nearly so; VP9 and H.264 are lossy, and at 64x36
// their 4:2:0 chroma is a large part of the picture.
const Container kContainers[] = {
    {".mov", "prores", true, 1.5},
    {".mkv", "ffv1", true, 0.01},
    {".webm", "vp9", true, 6.0},
    {".mp4", "h264", false, 6.0},
};

TEST(VexhostVideo, TheEffectIntoEveryContainerKeepsFramesSizeRateLookAndAlpha) {
  ScratchDir dir;
  const std::vector<Image> input = PerformerFrames(kFrames);
  ClipFormat format;  // FFV1 with alpha, at 25 fps: not vexhost's default rate
  format.rateNum = 25;
  ASSERT_EQ(EncodeClip(dir / "in.mkv", input, format), "");

  // The same render as PNG frames is what each video must hold.
  const std::vector<std::string> look = {"--set", "Mode=Fill", "--set", "Hue=0.9", "-i", dir / "in.mkv"};
  auto args = [&](const std::string& out) {
    std::vector<std::string> a = look;
    a.insert(a.end(), {"-o", out, VEX_PLUGIN_PATH});
    return a;
  };
  const auto ref = RunVexhost(args(dir / "ref"));
  ASSERT_EQ(ref.exitCode, 0) << ref.err;
  ASSERT_EQ(ListFolder(dir / "ref").size(), static_cast<size_t>(kFrames));

  for (const Container& c : kContainers) {
    SCOPED_TRACE(c.extension);
    const std::string out = dir / (std::string("out") + c.extension);
    const auto r = RunVexhost(args(out));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("keeps no alpha") != std::string::npos, !c.alpha) << r.err;
    DecodedClip clip;
    ASSERT_EQ(DecodeClip(out, &clip), "");
    EXPECT_EQ(clip.codec, c.codec);
    EXPECT_EQ(clip.width, kWidth);
    EXPECT_EQ(clip.height, kHeight);
    EXPECT_NEAR(clip.fps, 25.0, 1e-6);
    EXPECT_EQ(clip.alpha, c.alpha);
    ASSERT_EQ(clip.frames.size(), static_cast<size_t>(kFrames));
    for (int f = 0; f < kFrames; ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      EXPECT_NEAR(clip.seconds[static_cast<size_t>(f)], f / 25.0, 1e-3);
      Image expected = LoadPng(FramePath(dir / "ref", f));
      Image source = input[static_cast<size_t>(f)];
      if (!c.alpha) {
        expected = OverBlack(expected);
        source = OverBlack(source);
      }
      const Image& got = clip.frames[static_cast<size_t>(f)];
      const double error = MeanDifference(got, expected);
      EXPECT_LE(error, c.tolerance);
      // The look is there: the video is far nearer the effect's picture than the input's.
      EXPECT_LT(error * 3.0, MeanDifference(got, source) + 1e-9);
      if (c.alpha) {
        EXPECT_LE(MeanAlphaDifference(got, expected), c.tolerance);
      }
    }
  }
}

// Each alpha-keeping container read back through the pass-through effect: the
// picture and its alpha arrive as they were written.
TEST(VexhostVideo, InputAlphaArrivesFromEachContainer) {
  ScratchDir dir;
  const std::vector<Image> input = PerformerFrames(6);
  struct Case {
    const char* file;
    ClipFormat format;
    double tolerance;
  };
  ClipFormat prores, vp9;
  prores.encoder = "prores_ks";
  prores.pixelFormat = "yuva444p10le";
  vp9.encoder = "libvpx-vp9";
  vp9.pixelFormat = "yuva420p";
  // The pass-through premultiplies on upload: a rounding of its own even for FFV1.
  const Case cases[] = {{"in.mkv", ClipFormat{}, 0.1}, {"in.mov", prores, 1.5}, {"in.webm", vp9, 6.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(EncodeClip(dir / c.file, input, c.format), "");
    const std::string out = dir / (std::string(c.file) + ".frames");
    const auto r = RunVexhost({"-i", dir / c.file, "-o", out, VEX_PASSTHROUGH_PATH});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(ListFolder(out).size(), input.size());
    for (size_t f = 0; f < input.size(); ++f) {
      const Image got = LoadPng(FramePath(out, static_cast<int>(f)));
      EXPECT_LE(MeanDifference(got, input[f]), c.tolerance) << "frame " << f;
      EXPECT_LE(MeanAlphaDifference(got, input[f]), c.tolerance) << "frame " << f;
    }
  }
}

// H.264 with B-frames: the decoder holds frames back and gives them out at the end;
// none may be lost, and a clip without alpha arrives opaque.
TEST(VexhostVideo, AnH264ClipArrivesWholeAndOpaque) {
  ScratchDir dir;
  std::vector<Image> input;
  for (int i = 0; i < 8; ++i)
    input.push_back(vexhost::SyntheticPerformer::Render(kWidth, kHeight, i / 25.0,
                                                        vexhost::SyntheticPerformer::Variant::OnBlack));
  ClipFormat h264;
  h264.encoder = "libx264";
  h264.pixelFormat = "yuv420p";
  ASSERT_EQ(EncodeClip(dir / "in.mp4", input, h264), "");
  const auto r = RunVexhost({"-i", dir / "in.mp4", "-o", dir / "out", VEX_PASSTHROUGH_PATH});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(ListFolder(dir / "out").size(), input.size());
  for (size_t f = 0; f < input.size(); ++f) {
    const Image got = LoadPng(FramePath(dir / "out", static_cast<int>(f)));
    EXPECT_LE(MeanDifference(got, input[f]), 6.0) << "frame " << f;
    for (size_t i = 3; i < got.rgba.size(); i += 4) ASSERT_EQ(got.rgba[i], 255) << "frame " << f;
  }
}

// The fixture plugin clears to green = host time mod 1, so the frames tell what
// time the host sent.
TEST(VexhostVideo, HostTimeFollowsTheClipsTimestampsUnlessFpsRetimesIt) {
  ScratchDir dir;
  ClipFormat format;
  format.rateNum = 100;  // timestamps in hundredths of a second, irregular
  format.pts = {0, 4, 10, 25, 26, 60};
  ASSERT_EQ(EncodeClip(dir / "vfr.mkv", PerformerFrames(6), format), "");

  const auto own = RunVexhost({"-i", dir / "vfr.mkv", "-o", dir / "own", VEX_FIXTURE_FFGL_PATH});
  ASSERT_EQ(own.exitCode, 0) << own.err;
  const auto retimed = RunVexhost({"-i", dir / "vfr.mkv", "--fps", "10", "-o", dir / "retimed", VEX_FIXTURE_FFGL_PATH});
  ASSERT_EQ(retimed.exitCode, 0) << retimed.err;
  for (size_t f = 0; f < format.pts.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_NEAR(LoadPng(FramePath(dir / "own", static_cast<int>(f))).rgba[1], format.pts[f] / 100.0 * 255.0, 1.0);
    EXPECT_NEAR(LoadPng(FramePath(dir / "retimed", static_cast<int>(f))).rgba[1], std::fmod(f / 10.0, 1.0) * 255.0,
                1.0);
  }

  // A video written from it keeps the same timestamps.
  const auto video = RunVexhost({"-i", dir / "vfr.mkv", "-o", dir / "out.mkv", VEX_FIXTURE_FFGL_PATH});
  ASSERT_EQ(video.exitCode, 0) << video.err;
  DecodedClip clip;
  ASSERT_EQ(DecodeClip(dir / "out.mkv", &clip), "");
  ASSERT_EQ(clip.seconds.size(), format.pts.size());
  for (size_t f = 0; f < format.pts.size(); ++f) EXPECT_NEAR(clip.seconds[f], format.pts[f] / 100.0, 1e-3) << f;
}

// Variants in one video follow each other; the second starts one frame after the
// first ends.
TEST(VexhostVideo, VariantsFollowEachOtherInOneVideo) {
  ScratchDir dir;
  const auto r = RunVexhost({"-s", "32x18", "-n", "4", "--fps", "20", "--variant", "A:Level=1", "--variant",
                             "B:Level=8", "-o", dir / "both.mkv", VEX_FIXTURE_FFGL_PATH});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  DecodedClip clip;
  ASSERT_EQ(DecodeClip(dir / "both.mkv", &clip), "");
  ASSERT_EQ(clip.frames.size(), 8u);
  for (size_t f = 0; f < 8; ++f) {
    EXPECT_NEAR(clip.seconds[f], f / 20.0, 1e-3) << f;
    EXPECT_NEAR(clip.frames[f].rgba[0], (f < 4 ? 0.1 : 0.8) * 255.0, 1.0) << f;
  }
}

TEST(VexhostVideo, SameArgumentsGiveIdenticalVideoFiles) {
  ScratchDir dir;
  for (const Container& c : kContainers) {
    std::string first;
    for (const char* run : {"a", "b"}) {
      const std::string out = dir / (std::string(run) + c.extension);
      const auto r = RunVexhost({"-q", "-s", "32x18", "-n", "4", "-o", out, VEX_FIXTURE_FFGL_PATH});
      ASSERT_EQ(r.exitCode, 0) << r.err;
      const std::string bytes = hosttest::ReadFile(out);
      if (first.empty()) first = bytes;
      EXPECT_TRUE(!bytes.empty() && bytes == first) << c.extension;
    }
  }
}

TEST(VexhostVideo, AnInterruptedRunLeavesNoVideoBehind) {
  ScratchDir dir;
  hosttest::ProcessOptions options;
  const std::string folder = dir / "out";
  // Interrupted once the unfinished file exists, i.e. in the middle of the render.
  options.interruptWhen = [&] { return !ListFolder(folder).empty(); };
  const auto r =
      RunVexhost({"-s", "320x180", "-n", "100000", "-o", folder + "/long.mkv", VEX_PASSTHROUGH_PATH}, options);
  EXPECT_EQ(r.exitCode, 130) << r.err;
  EXPECT_NE(r.err.find("vexhost: error: interrupted"), std::string::npos) << r.err;
  EXPECT_EQ(ListFolder(folder), std::vector<std::string>{});
}

}  // namespace
