// The rules every GL-owning object of the kit and the framework follows: one owner
// (copying is deleted; moving hands the objects over and leaves the source empty),
// and one release path (an explicit Release called from Clean, never a destructor,
// which may run without the instance's context current). Builds with assertions on
// (Debug, as scripts/asan makes) check that the release happened before the object
// is destroyed or overwritten.
//
// GLHandle is that rule once, for one GL name: an owner holds one handle per object
// and gets its moves, its release and the check from them.
#pragma once

#include <glad/gl.h>

#include <cassert>
#include <type_traits>
#include <utility>

#include "gl/ContextIdentity.h"
#include "gl/GLRelease.h"

#define VEX_ASSERT_RELEASED(condition) \
  assert((condition) && "a GL object was destroyed before its Release: release it in Clean")

namespace ffglkit {

// One GL object of kind K and the context it was made in (for a container object,
// that context; for a shareable one, any context of its group can delete it).
template <GLKind K>
class GLHandle {
 public:
  GLHandle() = default;
  GLHandle(GLuint name, const ContextId& owner) : name_(name), owner_(name ? owner : ContextId{}) {}
  ~GLHandle() { VEX_ASSERT_RELEASED(name_ == 0); }
  GLHandle(const GLHandle&) = delete;
  GLHandle& operator=(const GLHandle&) = delete;
  GLHandle(GLHandle&& other) noexcept
      : name_(std::exchange(other.name_, 0u)), owner_(std::exchange(other.owner_, ContextId{})) {}
  GLHandle& operator=(GLHandle&& other) noexcept {
    // Taking over another object would orphan this one.
    VEX_ASSERT_RELEASED(name_ == 0);
    name_ = std::exchange(other.name_, 0u);
    owner_ = std::exchange(other.owner_, ContextId{});
    return *this;
  }

  GLuint get() const { return name_; }
  const ContextId& owner() const { return owner_; }
  explicit operator bool() const { return name_ != 0; }

  // Deletes the object where it can be (see DeleteGLObject) and leaves the handle empty.
  void Release() {
    DeleteGLObject(K, name_, owner_);
    name_ = 0;
    owner_ = {};
  }

 private:
  GLuint name_ = 0;
  ContextId owner_;
};

// What every owner of GL objects is: never copyable (a copy would release the objects
// twice), and movable where it is handed around. Checked at compile time beside each
// owner.
template <class T>
constexpr bool kIsNotCopyable = !std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T>;
template <class T>
constexpr bool kIsGLOwner =
    kIsNotCopyable<T>&& std::is_nothrow_move_constructible_v<T>&& std::is_nothrow_move_assignable_v<T>;

}  // namespace ffglkit
