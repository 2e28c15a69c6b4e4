// A test's side of a program's one uniform block: members written by their GLSL names
// at the offsets the driver reports (whatever the C++ struct says), uploaded into a
// buffer of its own and bound on the block's point; and the members of a buffer the
// plugin filled, read back the same way. Test code only: the plugin writes its blocks
// from their structs (gl/UniformBlock.h).
#pragma once

#include <glad/gl.h>

#include <initializer_list>
#include <vector>

namespace vextest {

// The byte offset of a member of one of the program's blocks, or -1 for a name that
// is not in a block (a plain uniform, or none at all).
int BlockMemberOffset(GLuint program, const char* name);

class BlockValues {
 public:
  BlockValues() = default;
  BlockValues(const BlockValues&) = delete;
  BlockValues& operator=(const BlockValues&) = delete;
  ~BlockValues();  // deletes the buffer: tests own their GL objects for the test's length

  // Zeroed storage for the program's block (none when it has no block), bound to
  // binding point 0 as the plugin binds its blocks.
  void Attach(GLuint program);
  // Writes the value's floats at the member's offset; false for a name outside the block.
  bool Set(const char* name, std::initializer_list<float> value);
  bool Set(const char* name, int value);
  // Uploads the storage and binds the buffer on point 0 (nothing without a block).
  void Bind();
  void Release();

 private:
  GLuint program_ = 0;
  std::vector<unsigned char> storage_;
  GLuint buffer_ = 0;
};

// Up to four floats of a block member as they stand in `buffer`, or NaN in x when the
// program's block has no such member.
std::vector<float> ReadBlockMember(GLuint program, GLuint buffer, const char* name, int count);

}  // namespace vextest
