/*
 * Compiles and links vertex-plus-fragment programs, sharing them through ProgramCache under a key
 * built from the two texts, and keeps per-owner state: remembered uniform locations and a buffer
 * for the program's uniform block. Compile either takes a cached program or builds and checks one,
 * then Adopt checks it against this owner's interface and makes the block buffer; any failure ends
 * in FreeGLResources, so the object holds nothing. Uniform, Set and ApplyBlock each run
 * FollowContext first, which compiles the same texts again when the held entry belongs to another
 * context. Moves hand over the program, entry and buffer; the destructor only asserts that
 * FreeGLResources already ran.
 */
#include "gl/Shader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "gl/GLOwner.h"
#include "gl/Log.h"
#include "gl/ProgramCache.h"
#include "gl/StateCache.h"

namespace ffglkit {

namespace {

// Used only in failure messages; any stage other than vertex and geometry is called "fragment".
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
  // Clamped to at least 1 so the buffer has room for a terminator when the driver reports 0; a
  // reported 200000 bytes gives a 65536-byte buffer and a cut log.
  GLint length = 0;
  getLength(object, GL_INFO_LOG_LENGTH, &length);
  length = std::clamp(length, 1, kMaxLogBytes);
  std::string log(static_cast<size_t>(length), '\0');
  getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
  // Cut at the first NUL, since the reported length counts the terminator and a cut or shorter log
  // leaves trailing NULs.
  log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
  return log;
}

}  // namespace

// The shader is deleted here on failure, so the caller owns only a non-zero result; a null program
// name prints as an empty name.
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

// The exchanges leave program_ 0 and entry_ null, so the moved-from object passes the destructor's
// release check.
Shader::Shader(Shader&& other) noexcept
    : program_(std::exchange(other.program_, 0u)),
      name_(std::move(other.name_)),
      entry_(std::exchange(other.entry_, nullptr)),
      locations_(std::move(other.locations_)),
      interface_(std::exchange(other.interface_, {})),
      uniforms_(std::move(other.uniforms_)) {
  // A moved-from map is valid but unspecified; clearing makes it surely empty.
  other.locations_.clear();
}

Shader& Shader::operator=(Shader&& other) noexcept {
  // The target must already be released: assignment overwrites entry_ without releasing it, so
  // FreeGLResources has to come first or the cache reference is lost.
  VEX_ASSERT_RELEASED(program_ == 0);
  program_ = std::exchange(other.program_, 0u);
  name_ = std::move(other.name_);
  entry_ = std::exchange(other.entry_, nullptr);
  locations_ = std::move(other.locations_);
  other.locations_.clear();
  interface_ = std::exchange(other.interface_, {});
  uniforms_ = std::move(other.uniforms_);
  return *this;
}

bool Shader::Compile(const char* name, const std::string& vertexSource, const std::string& fragmentSource,
                     const ProgramInterface& expected) {
  // Drops the cache reference of any earlier program, so calling Compile on a ready shader swaps
  // programs.
  FreeGLResources();
  name_ = name ? name : "";
  interface_ = expected;
  // FollowContext splits this key at its first NUL into vertex and fragment texts, so the key has
  // to hold them in that form to be compiled again elsewhere.
  const std::string key = ProgramCache::MakeKey(vertexSource, fragmentSource);
  // A hit skips compiling, but Adopt still checks the program against this owner's `expected`,
  // which may differ from what the owner that linked it expected.
  if (ProgramCacheEntry* cached = ProgramCache::Find(key)) {
    entry_ = cached;
    program_ = cached->program;
    return Adopt();
  }
  GLuint vs = CompileStage(name, GL_VERTEX_SHADER, vertexSource);
  if (!vs) return false;
  GLuint fs = CompileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!fs) {
    // The vertex shader is the only object made so far and must not outlive the failure.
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
  // Detached and deleted right after linking, whether or not it worked: a linked program keeps its
  // executable, so no shader object outlives Compile.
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
  // Passed name_ rather than `name`, since name_ is never null.
  if (!BindInterface(program, name_.c_str(), interface_)) {
    glDeleteProgram(program);
    return false;
  }
  // Only linked and checked programs reach the cache.
  entry_ = ProgramCache::Add(key, program);
  program_ = program;
  return Adopt();
}

// Checks the program held (again, when another owner linked it: the check is a few
// queries, once per compile) and makes this owner's block buffer.
bool Shader::Adopt() {
  // On failure FreeGLResources releases the cache reference just taken, so a failed Compile leaves
  // IsReady false.
  if (BindInterface(program_, name_.c_str(), interface_) && MakeBlockBuffer()) return true;
  FreeGLResources();
  return false;
}

bool Shader::MakeBlockBuffer() {
  // Without a block there is no buffer; ApplyBlock then fails on its block check.
  if (!interface_.HasBlock()) return true;
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  if (buffer == 0) {
    LogFailure("program \"" + name_ + "\": no buffer for its uniform block");
    return false;
  }
  uniforms_ = GLHandle<GLKind::kBuffer>(buffer, CurrentContext());
  // Bound through the state cache so its record of the uniform binding stays true for later binds.
  StateCache::Current().BindUniformBuffer(buffer);
  // Sized to the checked block and left without data until the first ApplyBlock.
  glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(interface_.blockSize), nullptr, GL_DYNAMIC_DRAW);
  return true;
}

bool Shader::ApplyBlock(const char* block, const void* data, size_t size) {
  if (!FollowContext() || !program_) return false;
  // Both name and byte size must match what was checked: a 48-byte struct against a 64-byte block
  // is refused with a message naming both.
  if (!interface_.HasBlock() || std::strcmp(block, interface_.block) != 0 || size != interface_.blockSize) {
    LogFailure("program \"" + name_ + "\": the pass sets block \"" + std::string(block ? block : "") + "\" of " +
               std::to_string(size) + " bytes, the program was checked for \"" +
               (interface_.block ? interface_.block : "") + "\" of " + std::to_string(interface_.blockSize));
    return false;
  }
  if (!uniforms_) return false;
  StateCache::Current().BindUniformBuffer(uniforms_.get());
  // The whole block is written from offset 0, since size equals blockSize here.
  glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(size), data);
  return true;
}

void Shader::FreeGLResources() {
  // The program is released through the cache, not deleted, because other owners in the context
  // may share it.
  if (entry_) ProgramCache::Release(entry_);
  entry_ = nullptr;
  program_ = 0;
  // Locations belong to the released program and would be wrong for the next one.
  locations_.clear();
  uniforms_.Release();
}

bool Shader::FollowContext() {
  // Without an entry, ready only if a program is somehow held.
  if (entry_ == nullptr) return program_ != 0;
  if (entry_->context == CurrentContext().context) return true;
  // Key, name and interface are copied first: Compile starts with FreeGLResources, which releases
  // the entry holding the key, and it overwrites name_ and interface_ from its arguments.
  const std::string key = entry_->key;
  const size_t split = key.find('\0');
  // A key without a NUL cannot be split into two texts.
  if (split == std::string::npos) return false;
  const std::string name = name_;
  const ProgramInterface expected = interface_;
  return Compile(name.c_str(), key.substr(0, split), key.substr(split + 1), expected);
}

GLint Shader::Uniform(const char* name) {
  if (!FollowContext() || !program_ || !name) return -1;
  auto it = locations_.find(name);
  // A -1 from an earlier lookup is remembered too, so an unused name is queried only once per
  // linked program.
  if (it != locations_.end()) return it->second;
  GLint location = glGetUniformLocation(program_, name);
  locations_.emplace(name, location);
  return location;
}

void Shader::Set(const char* name, float v) {
  GLint l = Uniform(name);
  // glProgramUniform writes into program_ without binding it, so the state cache's program binding
  // is untouched; owners sharing the program share these values.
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
  // For {"src", "mask"}, src reads unit 0 and mask unit 1.
  for (const char* name : names) Set(name, unit++);
}

}  // namespace ffglkit
