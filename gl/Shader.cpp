#include "gl/Shader.h"

#include <algorithm>
#include <string>
#include <utility>

#include "gl/GLOwner.h"
#include "gl/Log.h"
#include "gl/ProgramCache.h"

namespace ffglkit {

namespace {

const char* StageName(GLenum stage) {
  switch (stage) {
    case GL_VERTEX_SHADER:
      return "vertex";
    case GL_GEOMETRY_SHADER:
      return "geometry";
    default:
      return "fragment";
  }
}

// A driver's log is rarely more than a few lines a mistake; more is cut here, so a
// runaway log cannot make the plugin allocate without end.
constexpr GLint kMaxLogBytes = 64 * 1024;

// The info log of a shader or program as text, without the terminator.
template <class GetLength, class GetLog>
std::string InfoLog(GLuint object, GetLength getLength, GetLog getLog) {
  GLint length = 0;
  getLength(object, GL_INFO_LOG_LENGTH, &length);
  length = std::clamp(length, 1, kMaxLogBytes);
  std::string log(static_cast<size_t>(length), '\0');
  getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
  log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
  return log;
}

}  // namespace

GLuint CompileStage(const char* program, GLenum stage, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  if (!shader) return 0;
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  LogFailure(std::string("program \"") + (program ? program : "") + "\": the " + StageName(stage) +
             " shader does not compile:\n" + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog));
  glDeleteShader(shader);
  return 0;
}

Shader::~Shader() { VEX_ASSERT_RELEASED(program_ == 0); }

Shader::Shader(Shader&& other) noexcept
    : program_(std::exchange(other.program_, 0u)),
      name_(std::move(other.name_)),
      entry_(std::exchange(other.entry_, nullptr)),
      locations_(std::move(other.locations_)) {
  other.locations_.clear();
}

Shader& Shader::operator=(Shader&& other) noexcept {
  VEX_ASSERT_RELEASED(program_ == 0);
  program_ = std::exchange(other.program_, 0u);
  name_ = std::move(other.name_);
  entry_ = std::exchange(other.entry_, nullptr);
  locations_ = std::move(other.locations_);
  other.locations_.clear();
  return *this;
}

bool Shader::Compile(const char* name, const std::string& vertexSource, const std::string& fragmentSource) {
  FreeGLResources();
  name_ = name ? name : "";
  const std::string key = ProgramCache::MakeKey(vertexSource, fragmentSource);
  if (ProgramCacheEntry* cached = ProgramCache::Find(key)) {
    entry_ = cached;
    program_ = cached->program;
    return true;
  }
  GLuint vs = CompileStage(name, GL_VERTEX_SHADER, vertexSource);
  if (!vs) return false;
  GLuint fs = CompileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Vertex inputs at fixed locations so every program draws with the one quad.
  glBindAttribLocation(program, 0, "vPosition");
  glBindAttribLocation(program, 1, "vUV");
  glLinkProgram(program);
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    LogFailure(std::string("program \"") + (name ? name : "") + "\" does not link:\n" +
               InfoLog(program, glGetProgramiv, glGetProgramInfoLog));
    glDeleteProgram(program);
    return false;
  }
  entry_ = ProgramCache::Add(key, program);
  program_ = program;
  return true;
}

void Shader::FreeGLResources() {
  if (entry_) ProgramCache::Release(entry_);
  entry_ = nullptr;
  program_ = 0;
  locations_.clear();
}

bool Shader::FollowContext() {
  if (entry_ == nullptr) return program_ != 0;
  if (entry_->context == CurrentContext().context) return true;
  const std::string key = entry_->key;
  const size_t split = key.find('\0');
  if (split == std::string::npos) return false;
  const std::string name = name_;
  return Compile(name.c_str(), key.substr(0, split), key.substr(split + 1));
}

GLint Shader::Uniform(const char* name) {
  if (!FollowContext() || !program_ || !name) return -1;
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  GLint location = glGetUniformLocation(program_, name);
  locations_.emplace(name, location);
  return location;
}

void Shader::Set(const char* name, float v) {
  GLint l = Uniform(name);
  if (l >= 0) glProgramUniform1f(program_, l, v);
}
void Shader::Set(const char* name, float x, float y) {
  GLint l = Uniform(name);
  if (l >= 0) glProgramUniform2f(program_, l, x, y);
}
void Shader::Set(const char* name, float x, float y, float z) {
  GLint l = Uniform(name);
  if (l >= 0) glProgramUniform3f(program_, l, x, y, z);
}
void Shader::Set(const char* name, float x, float y, float z, float w) {
  GLint l = Uniform(name);
  if (l >= 0) glProgramUniform4f(program_, l, x, y, z, w);
}
void Shader::Set(const char* name, int v) {
  GLint l = Uniform(name);
  if (l >= 0) glProgramUniform1i(program_, l, v);
}

void Shader::SetSamplers(std::initializer_list<const char*> names) {
  int unit = 0;
  for (const char* name : names) Set(name, unit++);
}

}  // namespace ffglkit
