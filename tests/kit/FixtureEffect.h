// A small effect built on the kit alone, registered as this test binary's plugin:
// it draws a known picture from its input, its parameters and its resolution.
#pragma once

#include "ffgl/QsPlugin.h"

namespace kittest {

// What the next instance the factory makes will be like.
enum class FixtureMode { Normal, BrokenShader, FailingInit, Clock };
void SetFixtureMode(FixtureMode mode);
int FixtureInitCalls();
int FixtureCleanCalls();

class FixtureEffect : public ffglqs::Effect {
 public:
  FixtureEffect();
  ffgl::FFResult Init() override;
  void Clean() override;
  float LastTime() const { return time_; }
};

}  // namespace kittest
