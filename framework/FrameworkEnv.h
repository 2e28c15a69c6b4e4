// What the framework takes from the world besides the host's calls: the texts its
// programs compile, whether a field target can be made and the pass timer its
// frames report to. The defaults are the real ones; tests inject a text that does
// not compile or a creation that fails, as a driver out of memory would, and a
// timer of their own.
#pragma once

#include <functional>

#include "gl/ProgramTexts.h"

namespace vex {

class PassTimer;

struct FrameworkEnv {
  ffglkit::ProgramTexts programTexts;
  // Whether the field set's creation number `creation` (0 the mask work target,
  // counting in creation order) fails.
  std::function<bool(int creation)> fieldTargetFails;
  // Null: the process's own (ProcessPassTimer, switched by FX_PASS_TIMES).
  PassTimer* passTimer = nullptr;

  static FrameworkEnv System() {
    FrameworkEnv env;
    env.programTexts = ffglkit::BuiltInProgramTexts();
    env.fieldTargetFails = [](int) { return false; };
    return env;
  }
};

}  // namespace vex
