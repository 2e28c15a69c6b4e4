// Program failures through the kit's diagnostics channel, on the headless context:
// a stage that does not compile and a program that does not link are told apart,
// name the program, and carry the driver's own log, on the standard error stream
// and through the host's log callback alike.
#include <gtest/gtest.h>

#include <string>

#include "gl/Shader.h"
#include "tests/kit/LogRecorder.h"
#include "tests/support/GLTestContext.h"

namespace {

const char* const kVertex =
    "#version 410 core\nlayout(location = 0) in vec4 vPosition;\nvoid main() { gl_Position = vPosition; }\n";
const char* const kFragment = "#version 410 core\nout vec4 color;\nvoid main() { color = vec4(0.25); }\n";
// Each broken stage fails in its own compile (one uses an undeclared name, the other a type GLSL
// lacks), so the message has to say which stage failed.
const char* const kBrokenVertex = "#version 410 core\nvoid main() { gl_Position = undeclaredThing; }\n";
const char* const kBrokenFragment = "#version 410 core\nout vec4 color;\nvoid main() { color = vec5(1.0); }\n";
// Compiles on its own, but a program needs a main in every stage.
const char* const kUnlinkableFragment = "#version 410 core\nout vec4 color;\nvoid helper() { color = vec4(1.0); }\n";

// Compiles the source on its own and returns the driver's info log for it, which is the text the
// kit's message must end with.
std::string ShaderLog(GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating NUL; the buffer keeps at least one byte so data()
  // is writable when the driver reports 0, and the substr at the first NUL drops the terminator.
  std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  glDeleteShader(shader);
  return log.substr(0, log.find('\0'));
}

// Repeats the link on fresh objects and returns the program's info log; the shaders are deleted
// before the program that holds them.
std::string LinkLog(const char* vertex, const char* fragment) {
  GLuint program = glCreateProgram();
  GLuint stages[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
  const char* sources[2] = {vertex, fragment};
  for (int i = 0; i < 2; ++i) {
    glShaderSource(stages[i], 1, &sources[i], nullptr);
    glCompileShader(stages[i]);
    glAttachShader(program, stages[i]);
  }
  glBindAttribLocation(program, 0, "vPosition");
  glBindAttribLocation(program, 1, "vUV");
  glLinkProgram(program);
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetProgramInfoLog(program, length, nullptr, log.data());
  for (GLuint s : stages) glDeleteShader(s);
  glDeleteProgram(program);
  return log.substr(0, log.find('\0'));
}

// driverLog takes the case itself, so the captureless lambdas below, which convert to this
// function pointer, can read its sources.
struct Failure {
  const char* label;
  const char* vertex;
  const char* fragment;
  std::string expectedHead;  // what the message says before the driver's log
  std::string (*driverLog)(const Failure&);
};

class LogChannelGL : public vextest::GLTest {};

TEST_F(LogChannelGL, ReportsCompileAndLinkFailuresApartWithTheProgramAndTheDriversLog) {
  const std::string plugin = "Kit Fixture Long Name: ";
  const Failure failures[] = {
      {"vertex stage", kBrokenVertex, kFragment, plugin + "program \"probe\": the vertex shader does not compile:\n",
       [](const Failure& f) { return ShaderLog(GL_VERTEX_SHADER, f.vertex); }},
      {"fragment stage", kVertex, kBrokenFragment,
       plugin + "program \"probe\": the fragment shader does not compile:\n",
       [](const Failure& f) { return ShaderLog(GL_FRAGMENT_SHADER, f.fragment); }},
      {"link", kVertex, kUnlinkableFragment, plugin + "program \"probe\" does not link:\n",
       [](const Failure& f) { return LinkLog(f.vertex, f.fragment); }},
  };
  for (const Failure& f : failures) {
    // The driver's log is taken first and must not be empty; otherwise matching the message
    // against it would not show that the log is carried.
    const std::string driverLog = f.driverLog(f);
    ASSERT_FALSE(driverLog.empty()) << f.label << ": the driver explains its failures";
    // Each iteration gets its own recorder, which clears the shared list and installs the
    // callback, and removes the callback when the iteration ends.
    kittest::LogRecorder host;
    ffglkit::Shader program;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(program.Compile("probe", f.vertex, f.fragment)) << f.label;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << f.label << ": standard output may carry a host's video";
    ASSERT_EQ(host.messages().size(), 1u) << f.label;
    const std::string& message = host.messages()[0];
    // Trailing newlines of the driver's log are cut: for "bad" followed by two newlines, the last
    // non-newline is at index 2, so substr(0, 3) keeps "bad".
    EXPECT_EQ(message, f.expectedHead + driverLog.substr(0, driverLog.find_last_not_of('\n') + 1)) << f.label;
    // Standard error only has to contain the host's message, not equal it.
    EXPECT_NE(err.find(message), std::string::npos) << f.label << ": " << err;
    program.FreeGLResources();
  }
  // Neither the failed compiles nor the log-probing helpers may leave a GL error pending.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
