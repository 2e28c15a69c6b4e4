// Counts GL calls while it lives by swapping glad's function pointers for counting
// ones (as a loader shim would): the calls that read state back, and the binds that
// set the state a pass depends on. One at a time, on the test's thread.
#pragma once

#include <glad/gl.h>

#include <type_traits>

namespace vextest {

namespace detail {

template <auto& Fn, class P = std::remove_reference_t<decltype(Fn)>>
struct Counted;

template <auto& Fn, class R, class... A>
struct Counted<Fn, R(GLAD_API_PTR*)(A...)> {
  static inline R(GLAD_API_PTR* real)(A...) = nullptr;
  static inline int* counter = nullptr;
  static R GLAD_API_PTR Call(A... a) {
    ++*counter;
    return real(a...);
  }
  static void Install(int* c) {
    real = Fn;
    counter = c;
    Fn = &Call;
  }
  static void Remove() { Fn = real; }
};

}  // namespace detail

class GLCallCount {
 public:
  GLCallCount() {
    Each([](auto install, auto, int* c) { install(c); });
  }
  ~GLCallCount() {
    Each([](auto, auto remove, int*) { remove(); });
  }
  GLCallCount(const GLCallCount&) = delete;
  GLCallCount& operator=(const GLCallCount&) = delete;

  // glGet* of context state and glIsEnabled*.
  int queries = 0;
  // Framebuffer, viewport, program, active unit, texture, sampler and vertex array binds.
  int binds = 0;

 private:
  template <class F>
  void Each(F f) {
    Hook<glad_glGetIntegerv>(f, &queries);
    Hook<glad_glGetIntegeri_v>(f, &queries);
    Hook<glad_glGetBooleanv>(f, &queries);
    Hook<glad_glGetBooleani_v>(f, &queries);
    Hook<glad_glGetFloatv>(f, &queries);
    Hook<glad_glIsEnabled>(f, &queries);
    Hook<glad_glIsEnabledi>(f, &queries);
    Hook<glad_glBindFramebuffer>(f, &binds);
    Hook<glad_glViewport>(f, &binds);
    Hook<glad_glUseProgram>(f, &binds);
    Hook<glad_glActiveTexture>(f, &binds);
    Hook<glad_glBindTexture>(f, &binds);
    Hook<glad_glBindSampler>(f, &binds);
    Hook<glad_glBindVertexArray>(f, &binds);
  }
  template <auto& Fn, class F>
  static void Hook(F f, int* counter) {
    using C = detail::Counted<Fn>;
    f([](int* c) { C::Install(c); }, [] { C::Remove(); }, counter);
  }
};

}  // namespace vextest
