// A linked vertex + fragment program. Compilation goes through the process-wide
// program cache, so instances in one context that compile the same texts share
// one GL program. A stage that does not compile and a program that does not link
// are reported apart, with the program's name and the driver's log, through the
// kit's diagnostics channel (gl/Log.h).
#pragma once

#include <glad/gl.h>

#include <initializer_list>
#include <string>
#include <unordered_map>

#include "gl/GLOwner.h"
#include "gl/ProgramCache.h"
#include "gl/ProgramInterface.h"

namespace ffglkit {

class Shader {
 public:
  Shader() = default;
  ~Shader();  // GL objects are released only by FreeGLResources()
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;
  Shader(Shader&& other) noexcept;
  Shader& operator=(Shader&& other) noexcept;

  // Releases what the object holds, then compiles and links (or adopts a cached
  // program for the same texts in the current context), checks the program against
  // `expected` (BindInterface) and makes the buffer its block is uploaded to. False
  // on any failure; `name` says which program failed.
  bool Compile(const char* name, const std::string& vertexSource, const std::string& fragmentSource,
               const ProgramInterface& expected = {});
  void FreeGLResources();
  bool IsReady() const { return program_ != 0; }
  GLuint GetGLID() const { return program_; }
  // Takes the same program texts' program of the current context when the one held
  // belongs to another context of the group (compiling it there when no instance
  // did yet): two contexts may render at once on two threads, and a program's
  // uniforms are shared. False when it cannot be had here.
  bool FollowContext();

  const std::string& Name() const { return name_; }
  // What the program was checked against at link.
  const ProgramInterface& Interface() const { return interface_; }

  // Uploads the values of the program's block (one struct of the block's type, see
  // gl/UniformBlock.h) into this owner's buffer, in one call, and binds the buffer to
  // the block. False, with a message, when the program has no block of that name and
  // size, or cannot be had in the current context.
  template <class Block>
  bool Apply(const Block& values) {
    return ApplyBlock(Block::kBlock, &values, sizeof(Block));
  }
  bool ApplyBlock(const char* block, const void* data, size_t size);
  // The buffer holding the values last uploaded for the block (0 without a block),
  // for diagnostics and tests.
  GLuint BlockBuffer() const { return uniforms_.get(); }

  // Location of a uniform, looked up once per linked program and remembered;
  // -1 for a name the program does not use.
  GLint Uniform(const char* name);

  // Setters that work whether or not the program is current; unknown names are ignored.
  void Set(const char* name, float v);
  void Set(const char* name, float x, float y);
  void Set(const char* name, float x, float y, float z);
  void Set(const char* name, float x, float y, float z, float w);
  void Set(const char* name, int v);
  // Points the samplers at texture units in order: the first name reads unit 0,
  // the next unit 1, and so on.
  void SetSamplers(std::initializer_list<const char*> names);

 private:
  bool Adopt();
  bool MakeBlockBuffer();

  GLuint program_ = 0;
  std::string name_;  // which program, for its messages and for compiling it again in another context
  ProgramCacheEntry* entry_ = nullptr;
  std::unordered_map<std::string, GLint> locations_;
  ProgramInterface interface_;
  GLHandle<GLKind::kBuffer> uniforms_;  // this owner's values of the program's block
};

static_assert(kIsGLOwner<Shader>);

// Compiles one stage of the program `program`; on failure reports the program, the
// stage and the driver's log, and returns 0.
GLuint CompileStage(const char* program, GLenum stage, const std::string& source);

}  // namespace ffglkit
