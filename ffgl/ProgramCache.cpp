/*
 * Shares linked programs among callers that compile the same source text in the same GL context.
 * Find returns a matching live entry and counts one more user, Add records a newly linked program
 * with one user, and Release drops a user and deletes the program with the last one. All three
 * work on one list guarded by one mutex.
 */
#include "ffgl/ProgramCache.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "ffgl/GLContextKey.h"

namespace ffglkit {

namespace {
std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::unique_ptr<ProgramCacheEntry>>& Entries() {
  static std::vector<std::unique_ptr<ProgramCacheEntry>> entries;
  return entries;
}
}  // namespace

namespace ProgramCache {

// The key is vertex text, a NUL, then fragment text, so "ab" plus "c" and "a" plus "bc" give
// different keys.
std::string MakeKey(const std::string& vertexSource, const std::string& fragmentSource) {
  // NUL cannot appear in GLSL text, so it separates the two texts unambiguously.
  std::string key;
  key.reserve(vertexSource.size() + fragmentSource.size() + 2);
  key += vertexSource;
  key += '\0';
  key += fragmentSource;
  return key;
}

ProgramCacheEntry* Find(const std::string& key) {
  void* context = CurrentGLContextKey();
  std::lock_guard<std::mutex> lock(CacheMutex());
  for (auto& e : Entries()) {
    // An entry whose program name no longer names a program is passed over, so the caller compiles
    // a fresh program and adds it beside the old entry.
    if (e->context == context && e->key == key && glIsProgram(e->program)) {
      ++e->refCount;
      return e.get();
    }
  }
  return nullptr;
}

ProgramCacheEntry* Add(const std::string& key, GLuint program) {
  auto entry = std::make_unique<ProgramCacheEntry>();
  entry->context = CurrentGLContextKey();
  entry->key = key;
  entry->program = program;
  entry->refCount = 1;
  std::lock_guard<std::mutex> lock(CacheMutex());
  Entries().push_back(std::move(entry));
  return Entries().back().get();
}

void Release(ProgramCacheEntry* entry) {
  if (!entry) return;
  GLuint toDelete = 0;
  {
    std::lock_guard<std::mutex> lock(CacheMutex());
    auto& entries = Entries();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.get() == entry; });
    // The entry is matched by pointer before its count is touched, so a pointer whose entry is
    // already erased is never dereferenced.
    if (it == entries.end()) return;
    if (--entry->refCount > 0) return;
    toDelete = entry->program;
    entries.erase(it);
  }
  // GL deletion runs after the lock is released.
  if (toDelete && glIsProgram(toDelete)) glDeleteProgram(toDelete);
}

std::size_t Size() {
  std::lock_guard<std::mutex> lock(CacheMutex());
  return Entries().size();
}

}  // namespace ProgramCache
}  // namespace ffglkit
