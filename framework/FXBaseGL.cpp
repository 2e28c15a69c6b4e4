// FXBase's GL life: Init compiles the framework programs every frame needs, Clean
// releases every program and target the instance owns.
#include "framework/FXBase.h"
#include "instruments/PassTimer.h"

namespace vex {

// The first failure ends Init; the kit's teardown (which calls Clean) releases
// whatever did compile.
ffgl::FFResult FXBase::Init() { return state_.CreatePrograms(traits_) ? ffgl::FF_SUCCESS : ffgl::FF_FAIL; }

void FXBase::Clean() {
  state_.Release();
  debris_.Release();
  frameTimer_.Release();
  passTimer_.Release();
}

}  // namespace vex
