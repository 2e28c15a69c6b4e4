// Debris as a host meets it: the built module loaded through the host's own loader
// and driven only through plugMain, a performer dancing from side to side for eleven
// seconds of host time while the material changes every second, so pieces of one
// material live on under the next. Every frame must come back as valid premultiplied
// colour with the context as the host left it, and each material's pieces must show
// where the look alone leaves the frame empty.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/e2e/ModuleFixture.h"

namespace {

constexpr int kW = 160, kH = 90;
// Host time per frame: the longest step the simulation takes (1/15 s), so that a
// few seconds of flight take few frames.
constexpr double kFrameTime = 1.0 / 15.0;

// The performer's centre at a host time: it sways across the middle of the frame.
float FigureX(double t) { return static_cast<float>(0.5 + 0.15 * std::sin(2.0 * M_PI * t / 1.2)); }

// Far from every place the performer reaches (x 0.2..0.8, y 0.2..0.8).
bool FarFromThePerformer(int x, int y) {
  const float u = (x + 0.5f) / kW, v = (y + 0.5f) / kH;
  return u < 0.12f || u > 0.88f || v < 0.12f || v > 0.88f;
}

class ModuleDebrisTest : public e2e::ModuleFixture {
 protected:
  ModuleDebrisTest() : e2e::ModuleFixture(kW, kH) {}

  void SetUp() override {
    e2e::ModuleFixture::SetUp();
    if (HasFatalFailure()) return;
    input_ = vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.5f, 0.15f, 0.3f));
    inputRecord_ = {kW, kH, kW, kH, input_};
  }

  void TearDown() override {
    e2e::ModuleFixture::TearDown();
    glDeleteTextures(1, &input_);
  }

  // One frame at the next host time, with the performer where it stands then.
  // Returns the picture the host gets back.
  std::vector<uint8_t> Frame() {
    double t = frame_++ * kFrameTime;
    const std::vector<uint8_t> figure = e2e::KeyedEllipse(kW, kH, FigureX(t), 0.15f, 0.3f);
    glBindTexture(GL_TEXTURE_2D, input_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, figure.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    loader_.SetTime(instance_, t);
    BindHost();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    ffgl::FFGLTextureStruct* records[1] = {&inputRecord_};
    ffgl::ProcessOpenGLStruct process{1, records, host_.fbo};
    EXPECT_TRUE(loader_.Process(instance_, &process)) << "frame " << frame_;
    EXPECT_EQ(HostStateAfter(), "") << "frame " << frame_;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << frame_;
    return host_.ReadRGBA8();
  }

  GLuint input_ = 0;
  ffgl::FFGLTextureStruct inputRecord_{};
  int frame_ = 0;
};

// Premultiplied: no channel above alpha.
int InvalidPixels(const std::vector<uint8_t>& px) {
  int bad = 0;
  for (size_t i = 0; i < px.size(); i += 4) bad += px[i] > px[i + 3] || px[i + 1] > px[i + 3] || px[i + 2] > px[i + 3];
  return bad;
}

// Pixels far from the performer that show something.
int ShowingFarAway(const std::vector<uint8_t>& px) {
  int shown = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (FarFromThePerformer(x, y)) shown += px[(static_cast<size_t>(y) * kW + x) * 4 + 3] > 24;
  return shown;
}

TEST_F(ModuleDebrisTest, EveryMaterialShedsVisiblePiecesThroughSecondsOfDancing) {
  Instantiate();
  ASSERT_NE(instance_, nullptr);
  SetParam("Mode", 2.0f);  // Both: fill and dots, so the look is opaque on the body
  SetParam("Debris", 1.0f);

  // Without debris the look leaves the far parts of the frame empty.
  SetParam("Material", 0.0f);
  for (int f = 0; f < 8; ++f) {
    const std::vector<uint8_t> px = Frame();
    ASSERT_EQ(InvalidPixels(px), 0);
    ASSERT_EQ(ShowingFarAway(px), 0) << "frame " << f;
  }

  const char* labels[] = {"Auto",     "Fragment", "Solid",  "Leaf Paper", "Water",  "Viscous",
                          "Gas Fire", "Light",    "Sparks", "Sand Dust",  "Digital"};
  for (int material = 1; material <= 11; ++material) {
    SCOPED_TRACE(labels[material - 1]);
    SetParam("Material", static_cast<float>(material));
    int framesShowingPieces = 0;
    for (int f = 0; f < 15; ++f) {  // one second of host time
      const std::vector<uint8_t> px = Frame();
      ASSERT_EQ(InvalidPixels(px), 0) << "frame " << f;
      framesShowingPieces += ShowingFarAway(px) > 0;
    }
    EXPECT_GT(framesShowingPieces, 0);
  }
}

}  // namespace
