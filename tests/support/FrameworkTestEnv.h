// A framework environment the test steers while it runs: fragment texts that
// replace a program's own (by program name) and a field target creation that fails.
// It must outlive the instance or state it was handed to.
#pragma once

#include <map>
#include <string>

#include "framework/FrameworkEnv.h"

namespace vextest {

struct FrameworkTestEnv {
  std::map<std::string, std::string> texts;
  int failFieldCreation = -1;  // -1: every creation succeeds

  ffglkit::ProgramTexts ProgramTexts() {
    return [this](const char* program, const char* builtIn) {
      const auto it = texts.find(program);
      return it == texts.end() ? builtIn : it->second.c_str();
    };
  }

  vex::FrameworkEnv Env() {
    vex::FrameworkEnv env;
    env.programTexts = ProgramTexts();
    env.fieldTargetFails = [this](int creation) { return creation == failFieldCreation; };
    return env;
  }
};

}  // namespace vextest
