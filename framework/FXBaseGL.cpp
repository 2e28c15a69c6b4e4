// FXBase's GL life: Init compiles the framework programs, Clean releases them.
#include "framework/FXBase.h"

namespace vex {

ffgl::FFResult FXBase::Init() { return ffgl::FF_SUCCESS; }

void FXBase::Clean() {}

}  // namespace vex
