// A program compiled the first time a frame needs it rather than at Init. A compile
// that fails is not retried frame after frame (each attempt would print the same
// log and cost a compile per frame): the program stays failed until Release.
#pragma once

#include "gl/Shader.h"

namespace ffglkit {

class LazyProgram {
 public:
  enum class State { kUnbuilt, kReady, kFailed };

  LazyProgram() = default;
  LazyProgram(const LazyProgram&) = delete;
  LazyProgram& operator=(const LazyProgram&) = delete;

  // Compiles on the first call after construction or Release; afterwards answers
  // from the state. True when the program can be used.
  // Plain texts rather than strings: a frame that finds the program built copies nothing.
  bool Ensure(const char* name, const char* vertexSource, const char* fragmentSource,
              const ProgramInterface& expected = {});
  // Back to unbuilt: the program is released and a failure forgotten.
  void Release();

  State state() const { return state_; }
  bool ready() const { return state_ == State::kReady; }
  // Compiles tried since construction; a diagnostic for tests.
  int attempts() const { return attempts_; }
  Shader& program() { return program_; }
  const Shader& program() const { return program_; }

 private:
  Shader program_;
  State state_ = State::kUnbuilt;
  int attempts_ = 0;
};

static_assert(kIsNotCopyable<LazyProgram>);

}  // namespace ffglkit
