/*
 * Checks a linked program against a ProgramInterface and wires it up. BindInterface works in this
 * order: the sampler-table overflow, then the block's presence, rounded size and each field's
 * offset, then the sampler units, then, for a complete interface, every active uniform, and last
 * the block's binding point. The first mismatch is logged through Mismatch, naming the program,
 * and stops the check.
 */
#include "gl/ProgramInterface.h"

#include <cstring>
#include <string>

#include "gl/Log.h"

namespace ffglkit {

namespace {

bool IsSampler(GLenum type) {
  switch (type) {
    case GL_SAMPLER_1D:
    case GL_SAMPLER_2D:
    case GL_SAMPLER_3D:
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_2D_RECT:
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_BUFFER:
    case GL_SAMPLER_2D_SHADOW:
    case GL_SAMPLER_2D_MULTISAMPLE:
    case GL_INT_SAMPLER_2D:
    case GL_INT_SAMPLER_3D:
    case GL_INT_SAMPLER_2D_ARRAY:
    case GL_UNSIGNED_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_3D:
    case GL_UNSIGNED_INT_SAMPLER_2D_ARRAY:
      return true;
    default:
      return false;
  }
}

// Rounds up to a multiple: with an alignment of 16, a size of 52 gives (52+15)/16*16 = 64.
size_t RoundUp(size_t size, size_t alignment) { return (size + alignment - 1) / alignment * alignment; }

std::string Quoted(const char* text) { return std::string("\"") + (text ? text : "") + "\""; }

// Reports what does not match, naming the program; always false.
class Mismatch {
 public:
  explicit Mismatch(const char* program) : program_(program ? program : "") {}
  // Returns false so callers can write "return fail(...)".
  bool operator()(const std::string& what) const {
    LogFailure("program " + Quoted(program_.c_str()) + " does not match what the plugin sets: " + what);
    return false;
  }

 private:
  std::string program_;
};

bool CheckField(GLuint program, GLuint blockIndex, const ProgramInterface& in, const UniformField& field,
                const Mismatch& fail) {
  GLuint index = GL_INVALID_INDEX;
  const char* name = field.name;
  // A missing name yields GL_INVALID_INDEX. A uniform declared outside any block reports block -1,
  // so it also fails here.
  glGetUniformIndices(program, 1, &name, &index);
  GLint block = -1;
  if (index != GL_INVALID_INDEX) glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
  if (index == GL_INVALID_INDEX || block != static_cast<GLint>(blockIndex)) {
    return fail("its block " + Quoted(in.block) + " declares no uniform " + Quoted(field.name));
  }
  GLint offset = -1;
  glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
  // The offset must equal the struct's offset exactly, or the plugin's writes would land on the
  // wrong member.
  if (offset != static_cast<GLint>(field.offset)) {
    return fail("uniform " + Quoted(field.name) + " of block " + Quoted(in.block) + " is at byte " +
                std::to_string(offset) + ", the plugin writes it at byte " + std::to_string(field.offset));
  }
  return true;
}

bool CheckBlock(GLuint program, GLuint blockIndex, const ProgramInterface& in, const Mismatch& fail) {
  GLint size = 0;
  glGetActiveUniformBlockiv(program, blockIndex, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
  // GL's size is rounded up before it is compared with the plugin's block size.
  if (RoundUp(static_cast<size_t>(size), kStd140BlockAlignment) != in.blockSize) {
    return fail("uniform block " + Quoted(in.block) + " is " + std::to_string(size) + " bytes, the plugin's is " +
                std::to_string(in.blockSize));
  }
  for (size_t i = 0; i < in.fieldCount; ++i)
    if (!CheckField(program, blockIndex, in, in.fields[i], fail)) return false;
  return true;
}

bool BindSamplers(GLuint program, const ProgramInterface& in, const Mismatch& fail) {
  for (int i = 0; i < in.samplerCount; ++i) {
    const SamplerSlot& s = in.samplers[static_cast<size_t>(i)];
    // A sampler the compiler dropped has location -1. It is skipped only when marked mayBeUnused.
    const GLint location = glGetUniformLocation(program, s.name);
    if (location < 0) {
      if (s.mayBeUnused) continue;
      return fail("it declares no sampler " + Quoted(s.name));
    }
    // Sets the unit without making the program current.
    glProgramUniform1i(program, location, s.unit);
  }
  return true;
}

// Whether a block member reported by GL (an array as "name[0]") is one of the fields.
bool Listed(const ProgramInterface& in, const std::string& reported) {
  // Strips an array suffix, so "weights[0]" becomes "weights". A name with no '[' is kept whole.
  const std::string name = reported.substr(0, reported.find('['));
  for (size_t i = 0; i < in.fieldCount; ++i)
    if (name == in.fields[i].name) return true;
  return false;
}

// A uniform the interface does not list would keep its default frame after frame: a
// sampler would read unit 0, a value would stay 0.
bool CheckNothingUnlisted(GLuint program, GLuint blockIndex, const ProgramInterface& in, const Mismatch& fail) {
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  for (GLuint i = 0; i < static_cast<GLuint>(count); ++i) {
    char name[256] = {};
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, i, sizeof(name), &length, &size, &type, name);
    GLint block = -1;
    glGetActiveUniformsiv(program, 1, &i, GL_UNIFORM_BLOCK_INDEX, &block);
    // A block index of 0 or more means the uniform sits in a named block.
    if (block >= 0) {
      if (static_cast<GLuint>(block) != blockIndex) {
        return fail("uniform " + Quoted(name) + " is in a block the plugin does not fill");
      }
      if (!Listed(in, name))
        return fail("uniform " + Quoted(name) + " of block " + Quoted(in.block) + " is not written by the plugin");
      continue;
    }
    // A default-block uniform passes only if it is a sampler that the interface lists.
    if (!IsSampler(type)) return fail("uniform " + Quoted(name) + " is outside the block " + Quoted(in.block));
    if (in.UnitOf(name) < 0) return fail("sampler " + Quoted(name) + " has no texture unit");
  }
  return true;
}

}  // namespace

ProgramInterface ProgramInterface::Samplers(std::initializer_list<const char*> names) {
  ProgramInterface i;
  // Only the factories mark an interface complete, which turns on the check for unlisted uniforms.
  i.complete = true;
  int unit = 0;
  // Units follow the list order, so {"src", "mask"} gives src unit 0 and mask unit 1.
  for (const char* name : names) i.Sampler(name, unit++);
  return i;
}

ProgramInterface& ProgramInterface::Sampler(const char* name, int unit, bool mayBeUnused) {
  // The extra sampler is not stored. The flag makes BindInterface fail later.
  if (samplerCount >= kMaxSamplers) {
    overflow = true;
    return *this;
  }
  samplers[static_cast<size_t>(samplerCount++)] = {name, unit, mayBeUnused};
  return *this;
}

int ProgramInterface::UnitOf(const char* name) const {
  // A null name is never found.
  if (name == nullptr) return -1;
  for (int i = 0; i < samplerCount; ++i) {
    const SamplerSlot& s = samplers[static_cast<size_t>(i)];
    // With duplicate names, the first entry wins.
    if (std::strcmp(s.name, name) == 0) return s.unit;
  }
  return -1;
}

bool BindInterface(GLuint program, const char* programName, const ProgramInterface& in) {
  const Mismatch fail(programName);
  if (in.overflow) return fail("more samplers than the " + std::to_string(ProgramInterface::kMaxSamplers) + " units");
  GLuint blockIndex = GL_INVALID_INDEX;
  if (in.HasBlock()) {
    // Without a block, blockIndex stays GL_INVALID_INDEX, so a complete interface rejects any
    // uniform the program has in a block.
    blockIndex = glGetUniformBlockIndex(program, in.block);
    if (blockIndex == GL_INVALID_INDEX) return fail("it declares no uniform block " + Quoted(in.block));
    if (!CheckBlock(program, blockIndex, in, fail)) return false;
  }
  if (!BindSamplers(program, in, fail)) return false;
  if (in.complete && !CheckNothingUnlisted(program, blockIndex, in, fail)) return false;
  // The block is bound only after every check has passed.
  if (blockIndex != GL_INVALID_INDEX) glUniformBlockBinding(program, blockIndex, kUniformBlockBinding);
  return true;
}

}  // namespace ffglkit
