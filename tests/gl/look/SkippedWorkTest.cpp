// The main pass reads the edge taps, the volume and studio slopes, the tube's
// noise and the shadows only where they can change its result. reference/ keeps the
// look and the common library as they were before they learnt to skip that work;
// this test runs Lumenshade through whole frames of a moving figure and, at every
// main draw, draws the current program and the reference one with the same
// uniforms and textures into float targets, then compares the two pictures.
#include <glad/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/Composition.h"
#include "tests/gl/pipeline/PipelineHarness.h"

namespace {

using namespace pipetest;

std::string ReferenceText(const char* file) {
  std::ifstream in(std::string(VEX_SOURCE_DIR) + "/tests/gl/look/reference/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lumenshade whose main draw is drawn twice more, by its own program and by the
// reference program, into two float targets of the render size.
class TwoProgramLumenshade : public vex::DUDI_Lumenshade {
 public:
  TwoProgramLumenshade() {
    vex::CompositionSettings settings;
    settings.genericInertia = genericInertia();
    settings.make3D = make3D();
    settings.motionReveal = motionReveal();
    referenceBody_ = vex::ComposeMainCode(ReferenceText("lumenshade.glsl"), settings, ReferenceText("common.glsl"));
    const std::string own = GetFragmentShaderBody();
    SetFragmentShader(referenceBody_);
    referenceSource_ = BuildFragmentSource();
    SetFragmentShader(own);
    // The reference is composed like the full program; the lean one, used when the
    // studio light and the reveal are off, has its own comparison (tests/gl/lean).
    SetLeanFragmentShader("");
  }

  const std::string& referenceBody() const { return referenceBody_; }

  // With the context current, after InitGL: links the reference program and makes
  // the two targets.
  bool Prepare(int width, int height, std::string* log) {
    reference_ = vextest::LinkProgram(GetVertexSource(), referenceSource_, log);
    if (reference_) glUniformBlockBinding(reference_, glGetUniformBlockIndex(reference_, vex::MainUniforms::kBlock), 0);
    return reference_ != 0 && own_.Create(width, height, GL_RGBA32F) && ref_.Create(width, height, GL_RGBA32F);
  }

  void Release() {
    if (reference_) glDeleteProgram(reference_);
    reference_ = 0;
    own_.Release();
    ref_.Release();
  }

  // The two pictures of the last main draw.
  std::vector<float> Own() const { return own_.ReadFloat(); }
  std::vector<float> Reference() const { return ref_.ReadFloat(); }
  int draws = 0;

  void AfterMainDraw() override {
    GLint program = 0, framebuffer = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], own_.width);
    EXPECT_EQ(viewport[3], own_.height);
    CopyUniforms(static_cast<GLuint>(program));
    glViewport(0, 0, own_.width, own_.height);
    glBindFramebuffer(GL_FRAMEBUFFER, own_.fbo);
    quad.Draw();
    glUseProgram(reference_);
    glBindFramebuffer(GL_FRAMEBUFFER, ref_.fbo);
    quad.Draw();
    glUseProgram(static_cast<GLuint>(program));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    ++draws;
  }

 private:
  // Every uniform the reference program uses gets the value the frame gave the
  // current program's uniform of that name; each must exist there. The frame values'
  // block needs no copy: both programs read it from the buffer the main pass left
  // bound, at the same layout (the block's text is the framework header's).
  void CopyUniforms(GLuint program) {
    GLint count = 0;
    glGetProgramiv(reference_, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
      char name[256];
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(reference_, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
      const GLuint index = static_cast<GLuint>(i);
      GLint block = -1;
      glGetActiveUniformsiv(reference_, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
      if (block >= 0) continue;
      const GLint from = glGetUniformLocation(program, name);
      const GLint to = glGetUniformLocation(reference_, name);
      if (from < 0) {
        ADD_FAILURE() << "the current program has no uniform " << name;
        continue;
      }
      float f[4] = {0, 0, 0, 0};
      GLint n[4] = {0, 0, 0, 0};
      switch (type) {
        case GL_FLOAT: glGetUniformfv(program, from, f); glProgramUniform1fv(reference_, to, 1, f); break;
        case GL_FLOAT_VEC2: glGetUniformfv(program, from, f); glProgramUniform2fv(reference_, to, 1, f); break;
        case GL_FLOAT_VEC3: glGetUniformfv(program, from, f); glProgramUniform3fv(reference_, to, 1, f); break;
        case GL_FLOAT_VEC4: glGetUniformfv(program, from, f); glProgramUniform4fv(reference_, to, 1, f); break;
        case GL_INT:
        case GL_SAMPLER_2D: glGetUniformiv(program, from, n); glProgramUniform1iv(reference_, to, 1, n); break;
        default: ADD_FAILURE() << "uniform " << name << " of an unexpected type " << type;
      }
    }
  }

  std::string referenceBody_;
  std::string referenceSource_;
  GLuint reference_ = 0;
  vextest::Target own_;
  vextest::Target ref_;
};

struct Difference {
  double max = 0.0;
  double sum = 0.0;
  size_t values = 0;
  void Add(const std::vector<float>& a, const std::vector<float>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
      const double d = std::fabs(static_cast<double>(a[i]) - b[i]);
      max = std::max(max, std::isnan(d) ? 1e9 : d);
      sum += d;
    }
    values += a.size();
  }
  double Mean() const { return values ? sum / static_cast<double>(values) : 0.0; }
};

struct Case {
  const char* name;
  std::vector<std::pair<const char*, float>> params;
};

// Every Mode with the studio light, the volume and the motion reveal off, each on
// alone and all on, and a few settings that switch the skipping on or off in other
// ways: Mix 0 (the look weighs nothing), a partial Mix, no inertia, the full frame
// as the person, the luma key.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  const char* modeNames[] = {"Fill", "Dots", "Both"};
  for (int mode = 0; mode < 3; ++mode) {
    const float m = static_cast<float>(mode);
    cases.push_back({modeNames[mode], {{"Mode", m}}});
    cases.push_back({modeNames[mode], {{"Mode", m}, {"Studio_3D", 1.0f}}});
    cases.push_back({modeNames[mode], {{"Mode", m}, {"Volume_3D", 1.0f}}});
    cases.push_back({modeNames[mode], {{"Mode", m}, {"Motion_Mode", 1.0f}, {"Motion", 1.0f}}});
    cases.push_back({modeNames[mode],
                     {{"Mode", m}, {"Studio_3D", 0.8f}, {"Volume_3D", 0.7f}, {"Motion_Mode", 1.0f}, {"Motion", 0.8f}}});
  }
  cases.push_back({"Both at Mix 0", {{"Mode", 2.0f}, {"Mix", 0.0f}, {"Studio_3D", 1.0f}, {"Volume_3D", 1.0f}}});
  cases.push_back({"Both at Mix 0.5",
                   {{"Mode", 2.0f}, {"Mix", 0.5f}, {"Glow", 1.0f}, {"Density", 1.0f}, {"Studio_3D", 0.5f}}});
  cases.push_back({"Dots without inertia", {{"Mode", 1.0f}, {"Inertia", 0.0f}, {"Density", 1.0f}, {"Studio_3D", 1.0f}}});
  cases.push_back({"Fill over the full frame", {{"Mode", 0.0f}, {"Scope", 0.0f}, {"Studio_3D", 1.0f}, {"Volume_3D", 1.0f}}});
  cases.push_back({"Both on the luma key", {{"Mode", 2.0f}, {"Mask_Source", 1.0f}, {"Studio_3D", 1.0f}}});
  return cases;
}

std::string Describe(const Case& c) {
  std::string text = c.name;
  for (const auto& p : c.params) {
    char value[32];
    std::snprintf(value, sizeof(value), "%g", p.second);
    text += std::string(" ") + p.first + "=" + value;
  }
  return text;
}

// The keyed figure at cx over a faint striped veil whose coverage rises from 0 at
// the left to 0.4 at the right: the veil gives picture edges where the wide mask
// is low but not zero, the edge of the region where dots may show.
std::vector<uint8_t> FigureOverVeil(int width, int height, float cx) {
  std::vector<uint8_t> px = KeyedFigure(width, height, cx, 0.5f);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
      if (p[3] != 0) continue;
      const float a = 0.4f * x / (width - 1);
      const float v = (x / 5 + y / 5) % 2 ? 0.9f : 0.2f;
      p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(255.0f * v * a));
      p[3] = static_cast<uint8_t>(std::lround(255.0f * a));
    }
  return px;
}

class SkippedWorkTest : public PipelineTest {};

TEST_F(SkippedWorkTest, EveryModeAndSwitchDrawsWhatTheReferenceProgramDraws) {
  constexpr int kW = 320;
  constexpr int kH = 180;
  constexpr int kFrames = 6;
  const GLint vp[4] = {0, 0, kW, kH};
  Difference all;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(Describe(c));
    auto fx = Instantiate<TwoProgramLumenshade>(kW, kH);
    ASSERT_TRUE(fx);
    ASSERT_NE(fx->referenceBody(), fx->mainCode()) << "the reference must be the older text";
    std::string log;
    ASSERT_TRUE(fx->Prepare(kW, kH, &log)) << log;
    for (const auto& p : c.params) {
      auto param = fx->GetParam(p.first);
      ASSERT_NE(param, nullptr) << p.first;
      param->SetValue(p.second);
    }
    vextest::Target& host = HostTarget(kW, kH);
    Difference diff;
    int covered = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      // The figure crosses the frame, so the body moves and the springs swing; the
      // time steps the dots' cells and drifts the tube's lumps.
      ffgl::FFGLTextureStruct input = Input(kW, kH, FigureOverVeil(kW, kH, 0.3f + 0.07f * frame));
      fx->SetTime(0.1 * frame);
      ASSERT_EQ(RunFrame(*fx, host.fbo, vp, &input), ffgl::FF_SUCCESS);
      ASSERT_EQ(fx->draws, frame + 1);
      const std::vector<float> own = fx->Own(), ref = fx->Reference();
      diff.Add(own, ref);
      for (size_t i = 3; i < own.size(); i += 4) covered += own[i] > 0.05f ? 1 : 0;
    }
    EXPECT_GT(covered, 0) << "nothing drawn: the comparison would prove nothing";
    EXPECT_LE(diff.max, 1.0 / 255.0) << "mean " << diff.Mean();
    std::printf("  %-70s max %.3g  mean %.3g\n", Describe(c).c_str(), diff.max, diff.Mean());
    all.max = std::max(all.max, diff.max);
    all.sum += diff.sum;
    all.values += diff.values;
    fx->Release();
    Deinstantiate(fx);
  }
  std::printf("all cases: max %.3g  mean %.3g over %zu values\n", all.max, all.Mean(), all.values);
}

}  // namespace
