// A real driver hands a new texture back with whatever its memory held before (an
// earlier clip's pixels); Mesa hands out zeroes, which hides any read of a target
// before its first write. Here a shim in the GL loader fills every texture allocated
// without data with garbage, and the first frames of the real look must be exactly
// the frames drawn without it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "tests/gl/pipeline/PipelineHarness.h"

namespace {

using namespace pipetest;

// Two runs are compared, so the look's animation follows the host's clock.
const bool kDemoClock = (setenv("FX_DEMO_CLOCK", "1", 1), true);

// The loader's glTexImage2D, replaced while a Garbage object lives: an allocation
// without data gets random bytes instead.
class Garbage {
 public:
  Garbage() {
    real_ = glad_glTexImage2D;
    glad_glTexImage2D = &Fill;
  }
  ~Garbage() { glad_glTexImage2D = real_; }
  Garbage(const Garbage&) = delete;
  Garbage& operator=(const Garbage&) = delete;

 private:
  static void GLAD_API_PTR Fill(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                                GLint border, GLenum format, GLenum type, const void* pixels) {
    GLint unpackBuffer = 0;
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
    if (pixels != nullptr || unpackBuffer != 0 || width <= 0 || height <= 0) {
      real_(target, level, internalFormat, width, height, border, format, type, pixels);
      return;
    }
    const size_t channelBytes = type == GL_UNSIGNED_BYTE ? 1 : 4;
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4 * channelBytes);
    static std::mt19937 rng(1234);
    if (type == GL_FLOAT) {
      // Floats from any earlier use of the memory: values a pass could have left, of any size.
      std::uniform_real_distribution<float> value(-4.0f, 4.0f);
      float* f = reinterpret_cast<float*>(bytes.data());
      for (size_t i = 0; i < bytes.size() / 4; ++i) f[i] = value(rng);
    } else {
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    }
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    real_(target, level, internalFormat, width, height, border, format, type, bytes.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  }

  static inline PFNGLTEXIMAGE2DPROC real_ = nullptr;
};

class RecycledMemoryTest : public PipelineTest {
 protected:
  static constexpr int kW = 96;
  static constexpr int kH = 54;
  static constexpr int kFrames = 4;

  struct Look {
    const char* name;
    std::vector<std::pair<const char*, float>> values;
  };

  std::vector<std::vector<uint8_t>> Frames(const Look& look) {
    auto fx = Instantiate<LumenshadeProbe>(kW, kH);
    EXPECT_TRUE(fx);
    if (!fx) return {};
    for (const auto& [name, value] : look.values) fx->Set(name, value);
    vextest::Target& host = HostTarget(kW, kH);
    const GLint vp[4] = {0, 0, kW, kH};
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f < kFrames; ++f) {
      // The figure over the faint veil a keyer leaves (alpha 3/255): the key's
      // smoothing treats such pixels apart, reading the previous frame.
      std::vector<uint8_t> figure = KeyedFigure(kW, kH, 0.4f + 0.05f * f);
      for (size_t i = 0; i < figure.size(); i += 4) {
        if (figure[i + 3] != 0) continue;
        figure[i] = figure[i + 1] = figure[i + 2] = 2;
        figure[i + 3] = 3;
      }
      ffgl::FFGLTextureStruct input = Input(kW, kH, figure);
      fx->SetTime(f / 30.0);
      EXPECT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
      frames.push_back(host.ReadRGBA8());
    }
    Deinstantiate(fx);
    return frames;
  }
};

TEST_F(RecycledMemoryTest, NewTargetsFullOfGarbageDrawTheSameFirstFrames) {
  // Between them: the stabilised input and its history, the motion field and reveal,
  // the studio light, the scaled route and the debris with its state, atlas and tiles.
  const Look looks[] = {
      {"default look", {}},
      {"motion reveal and studio, half size",
       {{"Mode", 2.0f}, {"Motion_Mode", 1.0f}, {"Studio_3D", 1.0f}, {"Render_Scale", 3.0f}}},
      {"debris", {{"Mode", 2.0f}, {"Material", 2.0f}, {"Debris", 1.0f}}},
  };
  for (const Look& look : looks) {
    const auto clean = Frames(look);
    std::vector<std::vector<uint8_t>> recycled;
    {
      const Garbage garbage;
      recycled = Frames(look);
    }
    ASSERT_EQ(clean.size(), recycled.size()) << look.name;
    for (size_t f = 0; f < clean.size(); ++f) {
      long differing = 0;
      int largest = 0;
      for (size_t i = 0; i < clean[f].size(); ++i) {
        const int d = std::abs(clean[f][i] - recycled[f][i]);
        differing += d != 0;
        largest = std::max(largest, d);
      }
      EXPECT_EQ(differing, 0) << look.name << ", frame " << f << ": up to " << largest << " levels apart";
    }
  }
}

}  // namespace
