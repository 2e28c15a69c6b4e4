#include "gl/ContextIdentity.h"

#include <glad/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

#include "gl/GLContextKey.h"

namespace ffglkit {

namespace {

// Contexts and groups remembered at most; the least recently used go first. A host
// needs more live contexts than this before one is ever learnt twice.
constexpr size_t kMaxContexts = 256;
constexpr size_t kMaxGroups = 256;

using GroupToken = std::array<GLuint, 4>;

struct ContextRecord {
  void* handle = nullptr;
  uint64_t id = 0;
  uint64_t group = 0;
  GLuint vertexArray = 0;  // the context probe
  uint64_t token = 0;      // its attributes' divisors
  uint64_t lastUse = 0;
};

struct GroupRecord {
  uint64_t id = 0;
  GLuint sampler = 0;  // the group probe
  GroupToken token{};  // its border colour
  uint64_t lastUse = 0;
};

struct Known {
  std::mutex mutex;     // guards the lists; held only to search and change them
  std::mutex learning;  // one context learnt at a time, so two sharing contexts learnt at once share a group
  std::vector<ContextRecord> contexts;
  std::vector<GroupRecord> groups;
  uint64_t nextId = 1;
  uint64_t uses = 0;
  uint64_t nonce = 0;
};

Known& K() {
  static Known known;
  return known;
}

uint64_t Nonce() {
  // Differs from process to process, so a token is never one that an earlier run of
  // the plugin left in a context the host kept.
  std::random_device device;
  const uint64_t clock = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return (static_cast<uint64_t>(device()) << 32 ^ device()) ^ clock;
}

// ---- the context probe: a vertex array whose attributes 0 and 1 carry the token as
// their instance divisors (state of the vertex array alone, set without a buffer)

bool IsContextProbe(const ContextRecord& r) {
  if (r.vertexArray == 0 || glIsVertexArray(r.vertexArray) != GL_TRUE) return false;
  GLint previous = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous);
  glBindVertexArray(r.vertexArray);
  GLint low = 0, high = 0;
  glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &low);
  glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &high);
  glBindVertexArray(static_cast<GLuint>(previous));
  return static_cast<GLuint>(low) == static_cast<GLuint>(r.token) &&
         static_cast<GLuint>(high) == static_cast<GLuint>(r.token >> 32);
}

bool MakeContextProbe(ContextRecord& r) {
  GLint previous = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous);
  glGenVertexArrays(1, &r.vertexArray);
  if (r.vertexArray != 0) {
    glBindVertexArray(r.vertexArray);
    glVertexAttribDivisor(0, static_cast<GLuint>(r.token));
    glVertexAttribDivisor(1, static_cast<GLuint>(r.token >> 32));
  }
  glBindVertexArray(static_cast<GLuint>(previous));
  return r.vertexArray != 0;
}

// ---- the group probe: a sampler whose border colour is the token

bool IsGroupProbe(const GroupRecord& g) {
  if (g.sampler == 0 || glIsSampler(g.sampler) != GL_TRUE) return false;
  GroupToken colour{};
  glGetSamplerParameterIuiv(g.sampler, GL_TEXTURE_BORDER_COLOR, colour.data());
  return colour == g.token;
}

bool MakeGroupProbe(GroupRecord& g) {
  glGenSamplers(1, &g.sampler);
  if (g.sampler == 0) return false;
  glSamplerParameterIuiv(g.sampler, GL_TEXTURE_BORDER_COLOR, g.token.data());
  return true;
}

template <class Record>
void KeepRecent(std::vector<Record>& records, size_t limit) {
  while (records.size() > limit) {
    records.erase(std::min_element(records.begin(), records.end(),
                                   [](const Record& a, const Record& b) { return a.lastUse < b.lastUse; }));
  }
}

// The group of a context met for the first time: the group whose probe it can see,
// or a new one.
uint64_t LearnGroup(Known& k) {
  std::vector<GroupRecord> groups;
  {
    std::lock_guard<std::mutex> lock(k.mutex);
    groups = k.groups;
  }
  for (const GroupRecord& g : groups) {
    if (IsGroupProbe(g)) return g.id;
  }
  GroupRecord g;
  {
    std::lock_guard<std::mutex> lock(k.mutex);
    g.id = k.nextId++;
    g.token = {0x56584c53u, static_cast<GLuint>(k.nonce >> 32), static_cast<GLuint>(k.nonce),
               static_cast<GLuint>(g.id)};
  }
  if (!MakeGroupProbe(g)) return 0;
  std::lock_guard<std::mutex> lock(k.mutex);
  g.lastUse = ++k.uses;
  k.groups.push_back(g);
  KeepRecent(k.groups, kMaxGroups);
  return g.id;
}

ContextId Learn(Known& k, void* handle) {
  std::lock_guard<std::mutex> learning(k.learning);
  const uint64_t group = LearnGroup(k);
  if (group == 0) return {};
  ContextRecord r;
  r.handle = handle;
  r.group = group;
  {
    std::lock_guard<std::mutex> lock(k.mutex);
    r.id = k.nextId++;
  }
  r.token = k.nonce ^ (r.id * 0x9E3779B97F4A7C15ull);
  if (!MakeContextProbe(r)) return {};
  std::lock_guard<std::mutex> lock(k.mutex);
  k.contexts.erase(
      std::remove_if(k.contexts.begin(), k.contexts.end(), [&](const ContextRecord& c) { return c.handle == handle; }),
      k.contexts.end());
  r.lastUse = ++k.uses;
  k.contexts.push_back(r);
  KeepRecent(k.contexts, kMaxContexts);
  for (GroupRecord& g : k.groups)
    if (g.id == group) g.lastUse = r.lastUse;
  return {r.id, r.group};
}

// The current context as known, and the handle's record; nothing is made.
struct Lookup {
  void* handle = nullptr;
  std::optional<ContextRecord> known;
  bool current = false;  // the record's probe is there: it is this context
};

Lookup Look() {
  Lookup l;
  l.handle = CurrentGLContextKey();
  if (l.handle == nullptr) return l;
  Known& k = K();
  {
    std::lock_guard<std::mutex> lock(k.mutex);
    if (k.nonce == 0) k.nonce = Nonce() | 1;
    for (ContextRecord& c : k.contexts) {
      if (c.handle == l.handle) {
        c.lastUse = ++k.uses;
        l.known = c;
        break;
      }
    }
  }
  l.current = l.known && IsContextProbe(*l.known);
  return l;
}

ContextId Identify() {
  const Lookup l = Look();
  if (l.handle == nullptr) return {};
  if (l.current) return {l.known->id, l.known->group};
  // Never seen, or the handle now names another context than the one we learnt.
  return Learn(K(), l.handle);
}

// Whether the current context can see the probe of `group`; makes nothing.
bool SeesGroup(uint64_t group) {
  std::optional<GroupRecord> g;
  {
    Known& k = K();
    std::lock_guard<std::mutex> lock(k.mutex);
    for (const GroupRecord& r : k.groups)
      if (r.id == group) g = r;
  }
  return g && IsGroupProbe(*g);
}

ContextId IdentifyFor(uint64_t group) {
  const Lookup l = Look();
  if (l.handle == nullptr) return {};
  if (l.current) return {l.known->id, l.known->group};
  if (!SeesGroup(group)) return {};
  return Learn(K(), l.handle);
}

thread_local const ContextId* tCall = nullptr;

}  // namespace

ContextId CurrentContext() { return tCall ? *tCall : Identify(); }

void ForgetCurrentContext() {
  const ContextId id = CurrentContext();
  if (!id.valid()) return;
  Known& k = K();
  std::lock_guard<std::mutex> learning(k.learning);
  std::optional<ContextRecord> record;
  std::optional<GroupRecord> group;
  {
    std::lock_guard<std::mutex> lock(k.mutex);
    auto it =
        std::find_if(k.contexts.begin(), k.contexts.end(), [&](const ContextRecord& c) { return c.id == id.context; });
    if (it == k.contexts.end()) return;
    record = *it;
    k.contexts.erase(it);
    const bool groupInUse =
        std::any_of(k.contexts.begin(), k.contexts.end(), [&](const ContextRecord& c) { return c.group == id.group; });
    if (!groupInUse) {
      auto g = std::find_if(k.groups.begin(), k.groups.end(), [&](const GroupRecord& r) { return r.id == id.group; });
      if (g != k.groups.end()) {
        group = *g;
        k.groups.erase(g);
      }
    }
  }
  // The context is current and of the group: every one of these names is ours here.
  glDeleteVertexArrays(1, &record->vertexArray);
  if (group) glDeleteSamplers(1, &group->sampler);
}

ContextScope::ContextScope() : id_(tCall ? *tCall : Identify()), previous_(tCall) { tCall = &id_; }

ContextScope::ContextScope(uint64_t group) : id_(tCall ? *tCall : IdentifyFor(group)), previous_(tCall) {
  tCall = &id_;
}

ContextScope::~ContextScope() { tCall = previous_; }

std::size_t KnownContextCount() {
  Known& k = K();
  std::lock_guard<std::mutex> lock(k.mutex);
  return k.contexts.size();
}

}  // namespace ffglkit
