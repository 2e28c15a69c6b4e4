// What the C++ side expects of a program: its uniform block (name, size and fields,
// from the block's struct) and its samplers with the texture unit each reads. After
// the model of sokol's shader description: the description is complete before GL
// sees it, and checked once against the linked program, so a name the program does
// not declare, a block of another size or a field at another offset is a load-time
// failure that names it, never a uniform set in vain frame after frame.
#pragma once

#include <glad/gl.h>

#include <array>
#include <cstddef>
#include <initializer_list>

#include "gl/UniformBlock.h"

namespace ffglkit {

struct SamplerSlot {
  const char* name = nullptr;
  int unit = 0;
  // A sampler the program may leave unused (and its compiler drop): a program
  // composed from pieces declares every sampler of its family.
  bool mayBeUnused = false;
};

struct ProgramInterface {
  static constexpr int kMaxSamplers = 16;

  // No block, and samplers on units 0, 1, ... in the order given.
  static ProgramInterface Samplers(std::initializer_list<const char*> names);
  // The block of struct Block, and samplers as above.
  template <class Block>
  static ProgramInterface Of(std::initializer_list<const char*> samplerNames) {
    static constexpr auto kFields = Block::Fields();
    ProgramInterface i = Samplers(samplerNames);
    i.block = Block::kBlock;
    i.blockSize = sizeof(Block);
    i.fields = kFields.data();
    i.fieldCount = kFields.size();
    return i;
  }

  // Adds a sampler on a unit of its own; extra samplers beyond the table are a
  // programming error and make the check fail.
  ProgramInterface& Sampler(const char* name, int unit, bool mayBeUnused = false);
  // The unit the sampler reads, or -1 when the interface has no such sampler.
  int UnitOf(const char* name) const;
  bool HasBlock() const { return block != nullptr; }

  const char* block = nullptr;
  size_t blockSize = 0;
  const UniformField* fields = nullptr;
  size_t fieldCount = 0;
  std::array<SamplerSlot, kMaxSamplers> samplers{};
  int samplerCount = 0;
  bool overflow = false;
  // Every uniform of the program is in the block or a listed sampler: set by the
  // factories above. Off for an empty interface (nothing is checked) and for a
  // program that also has uniforms set by name (the effect's parameters).
  bool complete = false;
};

// The binding point of every program's block: a program has at most one block, and
// each pass binds its own buffer there before it draws.
constexpr GLuint kUniformBlockBinding = 0;

// Checks the linked `program` against `expected` and, when it matches, binds its
// block to kUniformBlockBinding and points its samplers at their units. On any
// mismatch reports the program and the name through the diagnostics channel and
// returns false.
bool BindInterface(GLuint program, const char* programName, const ProgramInterface& expected);

}  // namespace ffglkit
