// The process-wide cache of linked programs, keyed by GL context and source texts
// (a ContextCache, with its threading rule: never locked while compiling or linking).
#pragma once

#include <glad/gl.h>

#include <cstddef>
#include <string>

#include "gl/ContextCache.h"

namespace ffglkit {

struct CachedProgram {
  std::string key;
  GLuint program = 0;
};

using ProgramCacheEntry = ContextCache<CachedProgram>::Entry;

namespace ProgramCache {
// Returns an entry of the current context with this key whose program is still
// alive, with its count raised, or null.
ProgramCacheEntry* Find(const std::string& key);
// Adds a freshly linked program with count 1.
ProgramCacheEntry* Add(const std::string& key, GLuint program);
// Lowers the count; at zero removes the entry and deletes the program if it is alive.
void Release(ProgramCacheEntry* entry);
// Number of entries, for tests.
std::size_t Size();
std::string MakeKey(const std::string& vertexSource, const std::string& fragmentSource);
}  // namespace ProgramCache

}  // namespace ffglkit
