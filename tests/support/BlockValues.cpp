/*
 * Keeps a byte copy of a program's first uniform block, writes members into it at the offsets GL
 * reports for their names, uploads it to a buffer bound on point 0, and reads single members back
 * from any buffer. Attach must come first, since it sizes the storage that each Set checks
 * against. Bind creates the buffer on first use and uploads every byte on each call, and Release
 * or the destructor deletes it.
 */
#include "tests/support/BlockValues.h"

#include <cmath>
#include <cstring>

namespace vextest {

// Looks up the name's uniform index, then its block index and offset; a plain uniform reports
// block -1, so only block members yield an offset.
int BlockMemberOffset(GLuint program, const char* name) {
  GLuint index = GL_INVALID_INDEX;
  glGetUniformIndices(program, 1, &name, &index);
  if (index == GL_INVALID_INDEX) return -1;
  GLint block = -1, offset = -1;
  glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
  glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
  return block >= 0 ? offset : -1;
}

BlockValues::~BlockValues() { Release(); }

void BlockValues::Attach(GLuint program) {
  program_ = program;
  storage_.clear();
  GLint blocks = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
  // Only block 0 is sized and bound; with no block the storage stays empty and Set rejects any
  // non-empty value.
  if (blocks < 1) return;
  GLint size = 0;
  glGetActiveUniformBlockiv(program, 0, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
  storage_.assign(static_cast<size_t>(size), 0);
  glUniformBlockBinding(program, 0, 0);
}

bool BlockValues::Set(const char* name, std::initializer_list<float> value) {
  const int offset = BlockMemberOffset(program_, name);
  // Rejects a write that would run past the block's end, e.g. four floats at offset 12 of a
  // 16-byte block (12 + 16 > 16).
  if (offset < 0 || static_cast<size_t>(offset) + value.size() * sizeof(float) > storage_.size()) return false;
  std::memcpy(storage_.data() + offset, value.begin(), value.size() * sizeof(float));
  return true;
}

bool BlockValues::Set(const char* name, int value) {
  const int offset = BlockMemberOffset(program_, name);
  if (offset < 0 || static_cast<size_t>(offset) + sizeof value > storage_.size()) return false;
  std::memcpy(storage_.data() + offset, &value, sizeof value);
  return true;
}

void BlockValues::Bind() {
  if (storage_.empty()) return;
  if (buffer_ == 0) glGenBuffers(1, &buffer_);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, buffer_);
  // Each Bind reallocates and uploads the whole storage, so a later Set takes effect only after
  // another Bind.
  glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(storage_.size()), storage_.data(), GL_DYNAMIC_DRAW);
}

void BlockValues::Release() {
  if (buffer_ == 0) return;
  glDeleteBuffers(1, &buffer_);
  buffer_ = 0;
}

std::vector<float> ReadBlockMember(GLuint program, GLuint buffer, const char* name, int count) {
  std::vector<float> v(static_cast<size_t>(count), 0.0f);
  // NaN in x is written before the lookup so that the early return carries it as the
  // missing-member mark.
  v[0] = std::nanf("");
  const int offset = BlockMemberOffset(program, name);
  if (offset < 0 || buffer == 0) return v;
  GLint previous = 0;
  // The current uniform buffer binding is saved and put back so the read leaves the caller's
  // binding as it found it.
  glGetIntegerv(GL_UNIFORM_BUFFER_BINDING, &previous);
  glBindBuffer(GL_UNIFORM_BUFFER, buffer);
  glGetBufferSubData(GL_UNIFORM_BUFFER, offset, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data());
  glBindBuffer(GL_UNIFORM_BUFFER, static_cast<GLuint>(previous));
  return v;
}

}  // namespace vextest
