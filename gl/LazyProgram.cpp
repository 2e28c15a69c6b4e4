/*
 * Keeps a shader in one of three states: unbuilt, ready or failed. Only an unbuilt program is
 * compiled.
 */
#include "gl/LazyProgram.h"

namespace ffglkit {

bool LazyProgram::Ensure(const char* name, const char* vertexSource, const char* fragmentSource,
                         const ProgramInterface& expected) {
  // Ready or failed are answered from the stored state.
  if (state_ != State::kUnbuilt) return state_ == State::kReady;
  ++attempts_;
  if (program_.Compile(name, vertexSource, fragmentSource, expected)) {
    state_ = State::kReady;
  } else {
    // Frees whatever a partial compile left.
    program_.FreeGLResources();
    state_ = State::kFailed;
  }
  return state_ == State::kReady;
}

void LazyProgram::Release() {
  program_.FreeGLResources();
  // attempts_ is not reset here.
  state_ = State::kUnbuilt;
}

}  // namespace ffglkit
