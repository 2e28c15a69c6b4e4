// A program's interface on the headless context: the block a pass fills and the
// samplers it binds are checked once at link, so a name the program does not declare
// (or a block laid out otherwise) fails the compile with a message that names it,
// instead of a uniform set in vain every frame. A program that matches draws the
// values its pass uploads, each draw its own, and the host finds its uniform buffer
// bindings as it left them.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "gl/FullScreenQuad.h"
#include "gl/HostGLState.h"
#include "gl/PassBindings.h"
#include "gl/ProgramInterface.h"
#include "gl/Shader.h"
#include "tests/kit/LogRecorder.h"
#include "tests/support/GLTestContext.h"

namespace {

using ffglkit::ProgramInterface;
using ffglkit::UniformField;

// The block of the fixture program, as a pass's plan would hold it.
struct ProbeUniforms {
  static constexpr const char* kBlock = "ProbeUniforms";
  alignas(16) float tint[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  alignas(8) float offset[2] = {0.0f, 0.0f};
  float gain = 0.0f;
  static constexpr auto Fields() {
    return std::array{UniformField{"tint", offsetof(ProbeUniforms, tint)},
                      UniformField{"offset", offsetof(ProbeUniforms, offset)},
                      UniformField{"gain", offsetof(ProbeUniforms, gain)}};
  }
};
static_assert(sizeof(ProbeUniforms) == 32 && ffglkit::kIsStd140Sized<ProbeUniforms>);

// The same block with a field GLSL does not have, at the same size.
struct MisnamedUniforms {
  static constexpr const char* kBlock = "ProbeUniforms";
  alignas(16) float tint[4] = {};
  alignas(8) float offset[2] = {};
  float level = 0.0f;
  static constexpr auto Fields() {
    return std::array{UniformField{"tint", offsetof(MisnamedUniforms, tint)},
                      UniformField{"offset", offsetof(MisnamedUniforms, offset)},
                      UniformField{"level", offsetof(MisnamedUniforms, level)}};
  }
};

// The same fields in another order: the sizes agree, the offsets do not.
struct ReorderedUniforms {
  static constexpr const char* kBlock = "ProbeUniforms";
  alignas(16) float tint[4] = {};
  float gain = 0.0f;
  alignas(8) float offset[2] = {};
  static constexpr auto Fields() {
    return std::array{UniformField{"tint", offsetof(ReorderedUniforms, tint)},
                      UniformField{"gain", offsetof(ReorderedUniforms, gain)},
                      UniformField{"offset", offsetof(ReorderedUniforms, offset)}};
  }
};

// A block struct with one more vec4 than the program's.
struct LongerUniforms {
  static constexpr const char* kBlock = "ProbeUniforms";
  alignas(16) float tint[4] = {};
  alignas(8) float offset[2] = {};
  float gain = 0.0f;
  alignas(16) float extra[4] = {};
  static constexpr auto Fields() {
    return std::array{UniformField{"tint", offsetof(LongerUniforms, tint)},
                      UniformField{"offset", offsetof(LongerUniforms, offset)},
                      UniformField{"gain", offsetof(LongerUniforms, gain)}};
  }
};

struct OtherUniforms {
  static constexpr const char* kBlock = "OtherUniforms";
  alignas(16) float value = 0.0f;
  static constexpr auto Fields() { return std::array{UniformField{"value", offsetof(OtherUniforms, value)}}; }
};

const char* const kVertex =
    "#version 410 core\n"
    "layout(location = 0) in vec4 vPosition;\n"
    "layout(location = 1) in vec2 vUV;\n"
    "out vec2 uv;\n"
    "void main() { gl_Position = vPosition; uv = vUV; }\n";

// tint * gain + the texture of `picture` at `offset`, in green the texture of `mask`.
const char* const kProbe =
    "#version 410 core\n"
    "in vec2 uv;\n"
    "out vec4 color;\n"
    "uniform sampler2D picture;\n"
    "uniform sampler2D mask;\n"
    "layout(std140) uniform ProbeUniforms {\n"
    "  vec4 tint;\n"
    "  vec2 offset;\n"
    "  float gain;\n"
    "};\n"
    "void main() {\n"
    "  color = tint * gain + vec4(texture(picture, offset).r, texture(mask, uv).g, 0.0, 0.0);\n"
    "}\n";

// The probe with one more uniform outside its block, which nothing would set.
const char* const kProbeWithLooseUniform =
    "#version 410 core\n"
    "in vec2 uv;\n"
    "out vec4 color;\n"
    "uniform sampler2D picture;\n"
    "uniform sampler2D mask;\n"
    "uniform float loose;\n"
    "layout(std140) uniform ProbeUniforms {\n"
    "  vec4 tint;\n"
    "  vec2 offset;\n"
    "  float gain;\n"
    "};\n"
    "void main() {\n"
    "  color = tint * gain * loose + vec4(texture(picture, offset).r, texture(mask, uv).g, 0.0, 0.0);\n"
    "}\n";

class ProgramInterfaceGL : public vextest::GLTest {
 protected:
  void TearDown() override {
    program_.FreeGLResources();
    quad_.Release();
    for (GLuint t : textures_) glDeleteTextures(1, &t);
    for (vextest::Target& t : targets_) t.Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  GLuint Solid(uint8_t r, uint8_t g) {
    std::vector<uint8_t> px(4 * 4 * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = r;
      px[i + 1] = g;
      px[i + 3] = 255;
    }
    textures_.push_back(vextest::MakeTextureRGBA8(4, 4, px));
    return textures_.back();
  }

  vextest::Target& NewTarget() {
    targets_.emplace_back();
    EXPECT_TRUE(targets_.back().Create(4, 4));
    return targets_.back();
  }

  static std::array<int, 4> Pixel(const vextest::Target& target) {
    std::vector<uint8_t> px = target.ReadRGBA8();
    return {px[0], px[1], px[2], px[3]};
  }

  ffglkit::Shader program_;
  ffglkit::FullScreenQuad quad_;
  std::vector<GLuint> textures_;
  std::deque<vextest::Target> targets_;  // stable references while tests add more
};

ProgramInterface Probe() { return ProgramInterface::Of<ProbeUniforms>({"picture", "mask"}); }

struct MismatchCase {
  const char* label;
  const char* fragment;
  ProgramInterface expected;
  std::string named;  // what the message must name
};

TEST_F(ProgramInterfaceGL, ANameOrLayoutTheProgramDoesNotDeclareFailsAtLinkNamingIt) {
  const MismatchCase cases[] = {
      {"a sampler the program does not declare", kProbe,
       ProgramInterface::Of<ProbeUniforms>({"picture", "mask", "histTex"}), "sampler \"histTex\""},
      {"a sampler the interface does not list", kProbe, ProgramInterface::Of<ProbeUniforms>({"picture"}),
       "sampler \"mask\""},
      {"a block field the program does not declare", kProbe,
       ProgramInterface::Of<MisnamedUniforms>({"picture", "mask"}), "uniform \"level\""},
      {"a block field at another offset", kProbe, ProgramInterface::Of<ReorderedUniforms>({"picture", "mask"}),
       "uniform \"gain\""},
      {"a block of another size", kProbe, ProgramInterface::Of<LongerUniforms>({"picture", "mask"}),
       "block \"ProbeUniforms\" is 32 bytes, the plugin's is 48"},
      {"a block the program does not declare", kProbe, ProgramInterface::Of<OtherUniforms>({"picture", "mask"}),
       "uniform block \"OtherUniforms\""},
      {"a uniform outside the block", kProbeWithLooseUniform, Probe(), "uniform \"loose\""},
  };
  for (const MismatchCase& c : cases) {
    kittest::LogRecorder host;
    EXPECT_FALSE(program_.Compile("probe", kVertex, c.fragment, c.expected)) << c.label;
    EXPECT_FALSE(program_.IsReady()) << c.label;
    ASSERT_EQ(host.messages().size(), 1u) << c.label;
    const std::string& message = host.messages()[0];
    EXPECT_NE(message.find("program \"probe\""), std::string::npos) << c.label << ": " << message;
    EXPECT_NE(message.find(c.named), std::string::npos) << c.label << ": " << message;
    program_.FreeGLResources();
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A program another owner already linked is checked again for this owner's interface.
TEST_F(ProgramInterfaceGL, AProgramTakenFromTheCacheIsCheckedForItsNewOwner) {
  ffglkit::Shader first;
  ASSERT_TRUE(first.Compile("probe", kVertex, kProbe, Probe()));
  {
    kittest::LogRecorder host;
    EXPECT_FALSE(program_.Compile("probe", kVertex, kProbe, ProgramInterface::Of<ProbeUniforms>({"picture"})));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_NE(host.messages()[0].find("sampler \"mask\""), std::string::npos) << host.messages()[0];
  }
  EXPECT_TRUE(first.IsReady());
  first.FreeGLResources();
}

TEST_F(ProgramInterfaceGL, EachDrawReadsTheValuesItsPassUploadedAndTheTexturesOnTheirUnits) {
  ASSERT_TRUE(program_.Compile("probe", kVertex, kProbe, Probe()));
  ASSERT_TRUE(quad_.Initialise());
  const GLuint red = Solid(200, 0), green = Solid(0, 100);
  ProbeUniforms a, b;
  a.tint[2] = 0.5f;
  a.gain = 1.0f;
  b.tint[2] = 1.0f;
  b.tint[3] = 1.0f;
  b.gain = 0.25f;
  vextest::Target& first = NewTarget();
  vextest::Target& second = NewTarget();
  {
    ffglkit::HostGLState host;
    // The bindings list the samplers in another order than their units: the units are the program's.
    ffglkit::DrawPass(
        program_, ffglkit::PassBindings::Into(first.fbo, 4, 4, {{"mask", green}, {"picture", red}}).Uniforms(a), quad_);
    ffglkit::DrawPass(program_,
                      ffglkit::PassBindings::Into(second.fbo, 4, 4, {{"picture", red}, {"mask", green}}).Uniforms(b),
                      quad_);
  }
  EXPECT_EQ(Pixel(first), (std::array<int, 4>{200, 100, 128, 0}));
  EXPECT_EQ(Pixel(second), (std::array<int, 4>{200, 100, 64, 64}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramInterfaceGL, APassThatBindsAnUnlistedSamplerOrNoBlockIsNotDrawnAndSaysWhy) {
  ASSERT_TRUE(program_.Compile("probe", kVertex, kProbe, Probe()));
  ASSERT_TRUE(quad_.Initialise());
  const GLuint red = Solid(200, 0);
  vextest::Target& target = NewTarget();
  OtherUniforms other;
  struct Case {
    const char* label;
    ffglkit::PassBindings bindings;
    std::string named;
  };
  const Case cases[] = {
      {"an unlisted sampler",
       ffglkit::PassBindings::Into(target.fbo, 4, 4, {{"prevTex", red}}).Uniforms(ProbeUniforms{}),
       "sampler \"prevTex\""},
      {"no block values", ffglkit::PassBindings::Into(target.fbo, 4, 4, {{"picture", red}}), "block \"ProbeUniforms\""},
      {"another block", ffglkit::PassBindings::Into(target.fbo, 4, 4, {{"picture", red}}).Uniforms(other),
       "\"OtherUniforms\""},
  };
  for (const Case& c : cases) {
    kittest::LogRecorder host;
    EXPECT_FALSE(ffglkit::ApplyPass(program_, c.bindings)) << c.label;
    ASSERT_EQ(host.messages().size(), 1u) << c.label;
    EXPECT_NE(host.messages()[0].find(c.named), std::string::npos) << c.label << ": " << host.messages()[0];
  }
  glUseProgram(0);
}

// The passes upload through the uniform buffer binding and bind their block on its
// binding point; a host that had its own buffers there, whole or as a range, gets them back.
TEST_F(ProgramInterfaceGL, TheHostsUniformBufferBindingsComeBack) {
  ASSERT_TRUE(quad_.Initialise());
  GLuint buffers[2] = {};
  glGenBuffers(2, buffers);
  for (GLuint b : buffers) {
    glBindBuffer(GL_UNIFORM_BUFFER, b);
    glBufferData(GL_UNIFORM_BUFFER, 1024, nullptr, GL_STATIC_DRAW);
  }
  GLint alignment = 256;
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
  glBindBufferRange(GL_UNIFORM_BUFFER, ffglkit::kUniformBlockBinding, buffers[0], alignment, 64);
  glBindBuffer(GL_UNIFORM_BUFFER, buffers[1]);
  vextest::Target& target = NewTarget();
  {
    ffglkit::HostGLState host;
    ASSERT_TRUE(program_.Compile("probe", kVertex, kProbe, Probe()));
    ffglkit::DrawPass(
        program_,
        ffglkit::PassBindings::Into(target.fbo, 4, 4, {{"picture", 0u}, {"mask", 0u}}).Uniforms(ProbeUniforms{}),
        quad_);
  }
  GLint generic = 0, indexed = 0;
  GLint64 start = 0, size = 0;
  glGetIntegerv(GL_UNIFORM_BUFFER_BINDING, &generic);
  glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, ffglkit::kUniformBlockBinding, &indexed);
  glGetInteger64i_v(GL_UNIFORM_BUFFER_START, ffglkit::kUniformBlockBinding, &start);
  glGetInteger64i_v(GL_UNIFORM_BUFFER_SIZE, ffglkit::kUniformBlockBinding, &size);
  EXPECT_EQ(generic, static_cast<GLint>(buffers[1]));
  EXPECT_EQ(indexed, static_cast<GLint>(buffers[0]));
  EXPECT_EQ(start, alignment);
  EXPECT_EQ(size, 64);
  glBindBufferBase(GL_UNIFORM_BUFFER, ffglkit::kUniformBlockBinding, 0);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  glDeleteBuffers(2, buffers);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
