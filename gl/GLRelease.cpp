#include "gl/GLRelease.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "gl/StateCache.h"

namespace ffglkit {

namespace {

// The names of dozens of instances; beyond it the oldest (most likely of a context
// or group that is gone) are forgotten rather than kept for ever.
constexpr std::size_t kMaxWaiting = 8192;

struct Waiting {
  GLKind kind;
  GLuint name;
  ContextId owner;
};

struct Queue {
  std::mutex mutex;
  std::deque<Waiting> names;
  std::atomic<std::size_t> size{0};  // read without the lock at every host call
};

Queue& Q() {
  static Queue queue;
  return queue;
}

bool IsContainer(GLKind kind) {
  return kind == GLKind::kFramebuffer || kind == GLKind::kVertexArray || kind == GLKind::kQuery;
}

bool Reachable(const Waiting& w, const ContextId& current) {
  if (!current.valid()) return false;
  return IsContainer(w.kind) ? w.owner.context == current.context : w.owner.group == current.group;
}

void DeleteNow(GLKind kind, GLuint name) {
  switch (kind) {
    case GLKind::kTexture:
      glDeleteTextures(1, &name);
      break;
    case GLKind::kBuffer:
      glDeleteBuffers(1, &name);
      break;
    case GLKind::kProgram:
      glDeleteProgram(name);
      break;
    case GLKind::kSampler:
      glDeleteSamplers(1, &name);
      break;
    case GLKind::kFramebuffer:
      glDeleteFramebuffers(1, &name);
      break;
    case GLKind::kVertexArray:
      glDeleteVertexArrays(1, &name);
      break;
    case GLKind::kQuery:
      glDeleteQueries(1, &name);
      break;
    case GLKind::kRenderbuffer:
      glDeleteRenderbuffers(1, &name);
      break;
  }
  // GL unbinds what it deletes, and may hand the name out again.
  StateCache::Current().Forget(kind, name);
}

}  // namespace

void DeleteGLObject(GLKind kind, GLuint name, const ContextId& owner) {
  if (name == 0) return;
  const Waiting w{kind, name, owner};
  // An object made without knowing its context (a test that drives a pass alone)
  // belongs to whatever context is current.
  if (!owner.valid() || Reachable(w, CurrentContext())) {
    DeleteNow(kind, name);
    return;
  }
  Queue& q = Q();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.names.push_back(w);
  while (q.names.size() > kMaxWaiting) q.names.pop_front();
  q.size = q.names.size();
}

void DeleteWaitingGLObjects() {
  Queue& q = Q();
  if (q.size.load() == 0) return;
  const ContextId current = CurrentContext();
  if (!current.valid()) return;
  std::vector<Waiting> reachable;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    auto here =
        std::stable_partition(q.names.begin(), q.names.end(), [&](const Waiting& w) { return !Reachable(w, current); });
    reachable.assign(here, q.names.end());
    q.names.erase(here, q.names.end());
    q.size = q.names.size();
  }
  for (const Waiting& w : reachable) DeleteNow(w.kind, w.name);
}

std::size_t WaitingGLObjectCount() { return Q().size.load(); }

}  // namespace ffglkit
