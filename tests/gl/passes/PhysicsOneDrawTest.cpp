// The physics step as the pipeline draws it (flow inputs once per field texel, then
// one draw into both pairs) against the two-draw program it replaced, over frames
// of a moving, textured figure that crosses the field's borders. Each path keeps
// its own pairs from frame to frame, as the pipeline does, so differences that
// carry over through the velocities and the spring are part of what is measured.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/gl/passes/PhysicsSteps.h"

namespace vextest {
namespace {

constexpr int kW = vex::kFieldLongSide;
constexpr int kH = 150;
constexpr int kFrames = 24;

float Smooth(float e0, float e1, float x) { return Smoothstep(e0, e1, x); }

// Frame f of the mask field: a body (an ellipse) with an orbiting limb, moving
// from beyond the bottom-left corner up and to the right, with luma structure
// that travels with it. Channels as the mask field has them: r coverage, g soft
// mask, b wide mask, a luma.
Rgba Figure(int frame, int x, int y) {
  const float cx = -10.0f + 3.0f * frame, cy = 12.0f + 2.5f * frame;  // texels
  const float angle = 0.25f * frame;
  const float lx = cx + 45.0f * std::cos(angle), ly = cy + 30.0f * std::sin(angle);
  const float dx = (x + 0.5f - cx) / 42.0f, dy = (y + 0.5f - cy) / 30.0f;
  const float body = 1.0f - std::sqrt(dx * dx + dy * dy);  // > 0 inside
  const float limb = 1.0f - std::hypot(x + 0.5f - lx, y + 0.5f - ly) / 12.0f;
  const float inside = std::max(body * 30.0f, limb * 12.0f);  // texels inside the edge
  const float soft = Smooth(-4.0f, 4.0f, inside);
  const float wide = Smooth(-14.0f, 10.0f, inside);
  const float u = x + 0.5f - cx, v = y + 0.5f - cy;
  const float luma = soft * (0.4f + 0.25f * std::sin(0.45f * u) * std::cos(0.35f * v) + 0.1f * std::sin(0.9f * v));
  return {inside > 0.0f ? 1.0f : 0.0f, soft, wide, luma};
}

struct Channels {
  const char* name;
  int pair;   // 0 spring, 1 physics
  int first;  // first of the two channels
};
constexpr Channels kChannels[] = {
    {"spring velocity", 0, 0}, {"recorded signal", 0, 2}, {"body velocity", 1, 0}, {"displacement", 1, 2}};

struct Difference {
  float maxAbs = 0;  // largest |new - old|
  double sumAbs = 0;
  size_t count = 0;
  float range = 0;  // largest |old| seen
  float MeanAbs() const { return count ? static_cast<float>(sumAbs / static_cast<double>(count)) : 0.0f; }
};

struct FormatCase {
  const char* name;
  GLenum flowFormat;
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// One way of drawing the step: this frame's inputs, the flow target to use, and the
// two targets to write.
using Step = std::function<void(const PhysicsInputs&, const Target& flow, const Target& spring, const Target& phys)>;

class PhysicsOneDrawTest : public PhysicsStepTest, public ::testing::WithParamInterface<FormatCase> {
 protected:
  // Runs both ways over kFrames frames of the moving figure and measures how far
  // the candidate's pairs stray from the reference's, channel by channel.
  std::array<Difference, 4> Compare(const Step& reference, const Step& candidate, GLenum flowFormat) {
    const int m = vex::kFlowMargin;
    // Each path's pairs, cleared to zero as the pipeline creates them.
    struct Path {
      Target* spring[2];
      Target* phys[2];
      int current = 0;
    };
    auto zero = [](int, int) { return Rgba{}; };
    Path oldPath, newPath;
    for (Path* p : {&oldPath, &newPath}) {
      for (int i = 0; i < 2; ++i) {
        p->spring[i] = &NewTarget(kW, kH, GL_RGBA16F);
        p->phys[i] = &NewTarget(kW, kH, GL_RGBA16F);
        const std::vector<float> zeros = FillFloat(kW, kH, zero);
        for (Target* t : {p->spring[i], p->phys[i]}) {
          glBindTexture(GL_TEXTURE_2D, t->texture);
          glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kW, kH, GL_RGBA, GL_FLOAT, zeros.data());
        }
      }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    const Target& flow = NewTarget(kW + 2 * m, kH + 2 * m, flowFormat);
    // Uneven step times, as a host's clock gives them.
    const float steps[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 24.0f, 1.0f / 50.0f};

    std::array<Difference, 4> diff;
    for (int frame = 0; frame < kFrames; ++frame) {
      SCOPED_TRACE(frame);
      const GLuint field = Texture16F(kW, kH, [&](int x, int y) { return Figure(frame, x, y); });
      const float dt = steps[frame % 4];
      const float warm = frame < 2 ? 0.0f : 1.0f;  // the pipeline's warm-up after creation
      auto inputs = [&](const Path& p) {
        return PhysicsInputs{field, p.phys[p.current]->texture, p.spring[p.current]->texture, dt, warm, 1.5f};
      };
      reference(inputs(oldPath), flow, *oldPath.spring[1 - oldPath.current], *oldPath.phys[1 - oldPath.current]);
      candidate(inputs(newPath), flow, *newPath.spring[1 - newPath.current], *newPath.phys[1 - newPath.current]);
      for (Path* p : {&oldPath, &newPath}) p->current = 1 - p->current;

      const std::vector<float> oldPairs[2] = {oldPath.spring[oldPath.current]->ReadFloat(),
                                              oldPath.phys[oldPath.current]->ReadFloat()};
      const std::vector<float> newPairs[2] = {newPath.spring[newPath.current]->ReadFloat(),
                                              newPath.phys[newPath.current]->ReadFloat()};
      for (int c = 0; c < 4; ++c) {
        const Channels& ch = kChannels[c];
        const std::vector<float>& a = oldPairs[ch.pair];
        const std::vector<float>& b = newPairs[ch.pair];
        for (size_t i = 0; i < a.size(); i += 4) {
          for (int k = ch.first; k < ch.first + 2; ++k) {
            const float d = std::fabs(b[i + k] - a[i + k]);
            EXPECT_TRUE(std::isfinite(b[i + k]));
            diff[c].maxAbs = std::max(diff[c].maxAbs, d);
            diff[c].sumAbs += d;
            ++diff[c].count;
            diff[c].range = std::max(diff[c].range, std::fabs(a[i + k]));
          }
        }
      }
    }
    return diff;
  }

  // Each pair is stored in half floats, which hold a value v to about v / 2048:
  // a result that rounds to the neighbouring half float in one path differs by
  // about 1/1000 of the range at the top of it, and the spring turns a velocity
  // difference into 3 x inertia (here 4.5) times that before it integrates it.
  // Such roundings leave every difference below 1 % of the range and the mean
  // far below; flow inputs read from the wrong place (without the margin, or half
  // a texel off) put the velocities out by a third of their range or more.
  static void ExpectSamePictures(const std::array<Difference, 4>& diff, const char* what) {
    // The figure must have moved the physics for the comparison to mean anything.
    EXPECT_GT(diff[2].range, 0.3f) << "body velocity never rose";
    EXPECT_GT(diff[3].range, 1e-3f) << "the spring never moved";
    // The recorded signal is copied, not computed: the same bits in both paths.
    EXPECT_EQ(diff[1].maxAbs, 0.0f);
    for (int c : {0, 2, 3}) {
      const Difference& d = diff[c];
      EXPECT_LE(d.maxAbs, 1e-2f * d.range) << kChannels[c].name;
      EXPECT_LE(d.MeanAbs(), 5e-5f * d.range) << kChannels[c].name;
      std::printf("[ physics ] %s, %s: max |diff| %.3g, mean %.3g, range %.3g\n", what, kChannels[c].name,
                  static_cast<double>(d.maxAbs), static_cast<double>(d.MeanAbs()), static_cast<double>(d.range));
    }
  }

  Step OneDraw(int nearWindow = 0) {
    return [this, nearWindow](const PhysicsInputs& in, const Target& flow, const Target& spring, const Target& phys) {
      SetNearWindow(nearWindow);
      OneDrawStep(in, flow, spring, phys);
    };
  }
};

TEST_P(PhysicsOneDrawTest, MatchesTheTwoDrawStepOverAMovingFigure) {
  const Step twoDraw = [this](const PhysicsInputs& in, const Target&, const Target& spring, const Target& phys) {
    TwoDrawStep(in, spring, phys);
  };
  ExpectSamePictures(Compare(twoDraw, OneDraw(), GetParam().flowFormat),
                     (std::string(GetParam().name) + " flow inputs, one draw against two").c_str());
}

// The flow inputs fetched and weighted by the program against the same reads
// filtered by the sampler, as the step read them before.
TEST_P(PhysicsOneDrawTest, FetchedFlowInputsMatchTheFilteredReadsOverAMovingFigure) {
  const Step filtered = [this](const PhysicsInputs& in, const Target& flow, const Target& spring, const Target& phys) {
    FilteredFlowStep(in, flow, spring, phys);
  };
  ExpectSamePictures(Compare(filtered, OneDraw(), GetParam().flowFormat),
                     (std::string(GetParam().name) + " flow inputs, fetched against filtered").c_str());
}

// The same on a field coarser than the look's unit (a preview 64 pixels wide: a
// field texel per pixel, the look's unit 1/480 of the width), where the window's
// taps fall anywhere between the flow inputs' texels.
TEST_P(PhysicsOneDrawTest, OffGridTapsMatchTheFilteredReadsOverAMovingFigure) {
  SetLookPerGrid(64.0f / 480.0f);
  const Step filtered = [this](const PhysicsInputs& in, const Target& flow, const Target& spring, const Target& phys) {
    FilteredFlowStep(in, flow, spring, phys);
  };
  ExpectSamePictures(Compare(filtered, OneDraw(), GetParam().flowFormat),
                     (std::string(GetParam().name) + " flow inputs off the grid, fetched against filtered").c_str());
}

// Thumbnails and small previews: a window that lies within one or two texels of its
// centre fetches the texels around it once and blends them as the four-texel taps
// do, by the same fractions: the same bits, also where the window's last tap is a
// hundredth of a texel short of the reach (158 / 480 for one texel, 316 / 480 for two).
TEST_P(PhysicsOneDrawTest, NearWindowComputesExactlyWhatTheFourTexelTapsDo) {
  struct Case {
    float lookPerGrid;
    int reach;
  };
  for (const Case& c : {Case{64.0f / 480.0f, 1}, Case{158.0f / 480.0f, 1}, Case{316.0f / 480.0f, 2}}) {
    SCOPED_TRACE(c.lookPerGrid);
    ASSERT_EQ(vex::NearWindowReach({480, 480}, {static_cast<int>(c.lookPerGrid * 480.0f + 0.5f), 1}), c.reach);
    SetLookPerGrid(c.lookPerGrid);
    const std::array<Difference, 4> diff = Compare(OneDraw(0), OneDraw(c.reach), GetParam().flowFormat);
    EXPECT_GT(diff[2].range, 0.3f) << "body velocity never rose";
    EXPECT_GT(diff[3].range, 1e-3f) << "the spring never moved";
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(diff[ch].maxAbs, 0.0f) << kChannels[ch].name;
  }
}

// The neighbour spread's eight taps read one texture holding the previous velocity
// and the soft mask: on and off the grid, the step computes exactly what it did
// when each tap read the field and the physics one after the other.
TEST_P(PhysicsOneDrawTest, PackedSpreadMatchesTheTwoReadSpreadExactly) {
  const Step twoReads = [this](const PhysicsInputs& in, const Target& flow, const Target& spring, const Target& phys) {
    TwoReadSpreadStep(in, flow, spring, phys);
  };
  for (float lookPerGrid : {1.0f, 64.0f / 480.0f}) {
    SCOPED_TRACE(lookPerGrid);
    SetLookPerGrid(lookPerGrid);
    const std::array<Difference, 4> diff = Compare(twoReads, OneDraw(), GetParam().flowFormat);
    EXPECT_GT(diff[2].range, 0.3f) << "body velocity never rose";
    EXPECT_GT(diff[3].range, 1e-3f) << "the spring never moved";
    for (int c = 0; c < 4; ++c) EXPECT_EQ(diff[c].maxAbs, 0.0f) << kChannels[c].name;
  }
}

// A GPU that does not filter single-precision textures behaves as if the flow
// inputs had nearest filtering: the step must not notice.
class PhysicsFlowFilteringTest : public PhysicsStepTest {};

TEST_F(PhysicsFlowFilteringTest, StepDoesNotDependOnTheFlowInputsBeingFiltered) {
  const int m = vex::kFlowMargin;
  const Target& flow = NewTarget(kW + 2 * m, kH + 2 * m, GL_RGBA32F);
  const GLuint field = Texture16F(kW, kH, [](int x, int y) { return Figure(20, x, y); });
  const GLuint previous = Texture16F(kW, kH, [](int x, int y) { return Figure(19, x, y); });
  const GLuint zero = Texture16F(kW, kH, [](int, int) { return Rgba{}; });
  const PhysicsInputs in{field, zero, previous, 1.0f / 60.0f, 1.0f, 1.5f};
  std::vector<float> pictures[2];
  for (GLint filter : {GL_LINEAR, GL_NEAREST}) {
    const Target& spring = NewTarget(kW, kH, GL_RGBA16F);
    const Target& phys = NewTarget(kW, kH, GL_RGBA16F);
    FlowInputs(in, flow);
    glBindTexture(GL_TEXTURE_2D, flow.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindTexture(GL_TEXTURE_2D, 0);
    Run(Program(vex::glsl::physics), Outputs({&spring, &phys}), kW, kH,
        {{"fieldTex", in.field}, {"physTex", in.phys}, {"physVTex", in.spring}, {"flowTex", flow.texture}},
        StepUniforms(in, kW, kH));
    pictures[filter == GL_LINEAR ? 0 : 1] = phys.ReadFloat();
  }
  float largest = 0.0f;
  for (size_t i = 0; i < pictures[0].size(); i += 4) largest = std::max(largest, std::fabs(pictures[0][i]));
  ASSERT_GT(largest, 0.1f) << "the figure gave the step no velocity to compare";
  EXPECT_EQ(pictures[0], pictures[1]);
}

INSTANTIATE_TEST_SUITE_P(FlowFormats, PhysicsOneDrawTest,
                         ::testing::Values(FormatCase{"HalfFloat", GL_RGBA16F}, FormatCase{"Float", GL_RGBA32F}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vextest
