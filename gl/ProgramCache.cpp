#include "gl/ProgramCache.h"

#include "gl/GLRelease.h"

namespace ffglkit {

namespace {
ContextCache<CachedProgram>& Programs() {
  static ContextCache<CachedProgram> programs;
  return programs;
}
}  // namespace

namespace ProgramCache {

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
  // A context that was lost and recreated under the same key leaves dead names
  // behind; those never match.
  return Programs().Find([&](const CachedProgram& p) { return p.key == key && glIsProgram(p.program); });
}

ProgramCacheEntry* Add(const std::string& key, GLuint program) { return Programs().Add({key, program}); }

void Release(ProgramCacheEntry* entry) {
  if (entry == nullptr) return;
  const ContextId owner{entry->context, entry->group};
  const std::optional<CachedProgram> last = Programs().Release(entry);
  if (last) DeleteGLObject(GLKind::kProgram, last->program, owner);
}

std::size_t Size() { return Programs().Size(); }

}  // namespace ProgramCache
}  // namespace ffglkit
