// FXBase::Render: the frame pipeline.
#include "framework/FXBase.h"

namespace vex {

ffgl::FFResult FXBase::Render(ffgl::ProcessOpenGLStruct* gl) {
  (void)gl;
  return ffgl::FF_FAIL;
}

}  // namespace vex
