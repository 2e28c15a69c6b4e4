// The rules every GL-owning object of the kit and the framework follows: one owner
// (copying is deleted; moving hands the objects over and leaves the source empty),
// and one release path (an explicit Release called from Clean, never a destructor,
// which may run without the instance's context current). Debug builds check that
// the release happened before the object is destroyed.
#pragma once

#include <cassert>

#define VEX_ASSERT_RELEASED(condition) \
  assert((condition) && "a GL object was destroyed before its Release: release it in Clean")
