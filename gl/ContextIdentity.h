// Which GL context the calling thread has current, as an identity that is never
// reused, and which share group it belongs to.
//
// The platform's handle for a context (an HGLRC, an EGLContext, a CGLContextObj) can
// come back for a new context once the old one is destroyed; Windows hands out small
// HGLRC values again and again. Anything keyed by the handle (an instance's home, a
// parked instance, a cached program or pooled target) would then reach objects that
// died with the old context, and delete names that now belong to the host.
//
// So each context is learnt the first time a host call arrives in it and marked with
// two probe objects of ours, each carrying a token no other object has:
//   - a vertex array: a container object, which exists only in the context that made
//     it. The token is the instance divisors of its attributes 0 and 1. A context whose
//     handle is known but whose vertex array is gone or carries another token is a new
//     context.
//   - a sampler object: shared by every context of a share group. A context seen for
//     the first time whose names include one of our samplers with its token shares
//     with the contexts that made it.
// Checking costs a handful of GL queries at the start of each host call, and no
// synchronisation with the GPU.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ffglkit {

struct ContextId {
  uint64_t context = 0;  // 0: no context current
  uint64_t group = 0;    // contexts that share objects have the same group
  bool valid() const { return context != 0; }
  bool operator==(const ContextId& o) const { return context == o.context && group == o.group; }
  bool operator!=(const ContextId& o) const { return !(*this == o); }
};

// The context current on this thread: the one the host call in progress named (see
// ContextScope), or learnt now.
ContextId CurrentContext();

// Forgets the current context and deletes its probe objects (and its group's, when
// no other context of the group is known): for when nothing of the plugin is left
// in it, so a host that removes the effect gets every object back. A later call
// learns the context again, under a new identity.
void ForgetCurrentContext();

// Held for the length of a host call that does GL work: identifies the context once,
// and every CurrentContext() inside the call answers from it. An inner scope takes
// the outer one's answer.
class ContextScope {
 public:
  // Learns the current context if it is new.
  ContextScope();
  // Learns a new context only when it shares objects with `group`: a call about an
  // instance of that group makes no object in a context that cannot reach it (the
  // identity is then invalid).
  explicit ContextScope(uint64_t group);
  ~ContextScope();
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;
  const ContextId& id() const { return id_; }

 private:
  ContextId id_;
  const ContextId* previous_;
};

// For tests: contexts and share groups learnt so far.
std::size_t KnownContextCount();

}  // namespace ffglkit
