// The host's leak check on the GL test bed: each state a plugin can leave behind is
// named, and restoring puts the context back so the next call starts clean.
#include <gtest/gtest.h>

#include <functional>

#include "host/HostStateCheck.h"
#include "tests/support/GLTestContext.h"

namespace {

using vexhost::CheckHostState;
using vexhost::HostGLState;
using vexhost::RestoreHostState;

// GL objects a leak can leave bound.
struct Scratch {
  // Field order matters, because the test fills this by braces as texture, buffer, vao, fbo,
  // program.
  GLuint texture, buffer, vao, fbo, program;
};

struct LeakCase {
  const char* name;
  std::function<void(const Scratch&)> leak;
  const char* expected;  // fragment of the reported line
};

// gtest prints a parameter with this, so test output shows the case name and not the lambda.
void PrintTo(const LeakCase& c, std::ostream* os) { *os << c.name; }

// Each row makes one GL change and gives a fragment that the report must contain. PendingError
// binds a texture name that was never generated, which core GL rejects with GL_INVALID_OPERATION.
const LeakCase kLeaks[] = {
    {"Program", [](const Scratch& s) { glUseProgram(s.program); }, "is current (expected 0)"},
    {"ActiveUnit", [](const Scratch&) { glActiveTexture(GL_TEXTURE3); }, "texture unit 3 is active"},
    {"TextureOnUnit5", [](const Scratch& s) {
       // Unit 0 is made active again so that only the binding on unit 5 is left, because a
       // non-zero active unit is a separate case.
       glActiveTexture(GL_TEXTURE5);
       glBindTexture(GL_TEXTURE_2D, s.texture);
       glActiveTexture(GL_TEXTURE0);
     }, "GL_TEXTURE_2D on unit 5 has texture"},
    {"ArrayBuffer", [](const Scratch& s) { glBindBuffer(GL_ARRAY_BUFFER, s.buffer); }, "GL_ARRAY_BUFFER has buffer"},
    {"UniformBuffer", [](const Scratch& s) { glBindBuffer(GL_UNIFORM_BUFFER, s.buffer); },
     "GL_UNIFORM_BUFFER has buffer"},
    {"VertexArray", [](const Scratch& s) { glBindVertexArray(s.vao); }, "vertex array"},
    {"Blend", [](const Scratch&) { glEnable(GL_BLEND); }, "GL_BLEND is enabled"},
    {"BlendFunc", [](const Scratch&) { glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); },
     "GL_BLEND_SRC_RGB is GL_SRC_ALPHA (expected GL_ONE)"},
    {"BlendEquation", [](const Scratch&) { glBlendEquation(GL_MAX); },
     "GL_BLEND_EQUATION_RGB is GL_MAX"},
    {"DepthTest", [](const Scratch&) { glEnable(GL_DEPTH_TEST); }, "GL_DEPTH_TEST is enabled"},
    {"DepthFunc", [](const Scratch&) { glDepthFunc(GL_LEQUAL); }, "GL_DEPTH_FUNC is GL_LEQUAL"},
    {"DepthMask", [](const Scratch&) { glDepthMask(GL_FALSE); }, "GL_DEPTH_WRITEMASK is off"},
    {"CullFace", [](const Scratch&) { glEnable(GL_CULL_FACE); }, "GL_CULL_FACE is enabled"},
    {"FrontFace", [](const Scratch&) { glFrontFace(GL_CW); }, "GL_FRONT_FACE is GL_CW"},
    {"PolygonMode", [](const Scratch&) { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); },
     "GL_POLYGON_MODE is GL_LINE"},
    {"ColourMask", [](const Scratch&) { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE); },
     "GL_COLOR_WRITEMASK"},
    {"Scissor", [](const Scratch&) { glEnable(GL_SCISSOR_TEST); }, "GL_SCISSOR_TEST is enabled"},
    {"Framebuffer", [](const Scratch& s) { glBindFramebuffer(GL_FRAMEBUFFER, s.fbo); },
     "draw framebuffer"},
    {"Viewport", [](const Scratch&) { glViewport(0, 0, 7, 5); },
     "GL_VIEWPORT is 0,0 7x5 (expected the host's 0,0 64x36)"},
    {"PendingError", [](const Scratch&) { glBindTexture(GL_TEXTURE_2D, 999999); },
     "GL_INVALID_OPERATION is pending"},
};

class HostStateCheck : public vextest::GLTest, public ::testing::WithParamInterface<LeakCase> {
 protected:
  void SetUp() override {
    vextest::GLTest::SetUp();
    // The host target's 64x36 is the viewport that the Viewport case expects in its message.
    host_.Create(64, 36);
    // The expected state names the host's framebuffer and full viewport, and its other fields keep
    // HostGLState's defaults.
    expected_.framebuffer = host_.fbo;
    expected_.viewport[2] = 64;
    expected_.viewport[3] = 36;
    // A separate 8x8 target supplies the texture and framebuffer that the leaks bind, so they
    // differ from the host's own.
    scratch_.Create(8, 8);
    glGenBuffers(1, &buffer_);
    glGenVertexArrays(1, &vao_);
    std::string log;
    program_ = vextest::LinkProgram(vextest::FullscreenVertexSource(),
                                    "#version 410 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n", &log);
    ASSERT_NE(program_, 0u) << log;
    // Restoring after every object is made means each test's first check starts from the expected
    // state.
    RestoreHostState(expected_);
  }
  void TearDown() override {
    // Leaked bindings are cleared before the objects they refer to are deleted.
    RestoreHostState(expected_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    scratch_.Release();
    host_.Release();
  }
  vextest::Target host_, scratch_;
  GLuint buffer_ = 0, vao_ = 0, program_ = 0;
  HostGLState expected_;
};

TEST_P(HostStateCheck, NamesTheLeakAndRestoreClearsIt) {
  ASSERT_TRUE(CheckHostState(expected_).empty()) << "the host's own state must pass";
  // The leak runs against this fixture's objects only after the clean check shows the state was
  // right before it.
  GetParam().leak({scratch_.texture, buffer_, vao_, scratch_.fbo, program_});
  const auto leaks = CheckHostState(expected_);
  ASSERT_FALSE(leaks.empty());
  bool named = false;
  // One change may be reported on several lines, and the case passes if any of them contains its
  // fragment.
  for (const auto& l : leaks) named |= l.find(GetParam().expected) != std::string::npos;
  EXPECT_TRUE(named) << testing::PrintToString(leaks);
  RestoreHostState(expected_);
  // CheckHostState runs a second time only to print what is left when the first call still finds
  // leaks.
  EXPECT_TRUE(CheckHostState(expected_).empty()) << testing::PrintToString(CheckHostState(expected_));
}

// Test names come from each case's name, as in
// Leaks/HostStateCheck.NamesTheLeakAndRestoreClearsIt/Program.
INSTANTIATE_TEST_SUITE_P(Leaks, HostStateCheck, ::testing::ValuesIn(kLeaks),
                         [](const ::testing::TestParamInfo<LeakCase>& info) { return std::string(info.param.name); });

}  // namespace
