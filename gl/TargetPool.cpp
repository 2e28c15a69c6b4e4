#include "gl/TargetPool.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ffgl/GLContextKey.h"

namespace vex {

namespace {

// Entries are heap objects so that holders can point at them while the list grows
// and shrinks. Built on first use and kept for the life of the process.
std::vector<std::unique_ptr<PoolEntry>>& Entries() {
  static std::vector<std::unique_ptr<PoolEntry>> entries;
  return entries;
}

bool Matches(const PoolEntry& entry, void* context, int width, int height) {
  return entry.context == context && entry.width == width && entry.height == height &&
         entry.format == GL_RGBA8;
}

}  // namespace

namespace TargetPool {

bool Acquire(PoolHolder& holder, int width, int height) {
  void* context = ffglkit::CurrentGLContextKey();
  if (holder != nullptr && Matches(*holder, context, width, height) && holder->target.Exists()) return true;
  Release(holder);
  if (width <= 0 || height <= 0) return false;

  for (auto& entry : Entries()) {
    if (Matches(*entry, context, width, height) && entry->target.Exists()) {
      ++entry->refCount;
      holder = entry.get();
      return true;
    }
  }

  auto entry = std::make_unique<PoolEntry>();
  entry->context = context;
  entry->width = width;
  entry->height = height;
  entry->format = GL_RGBA8;
  entry->refCount = 1;
  if (!entry->target.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), GL_RGBA8)) return false;
  holder = entry.get();
  Entries().push_back(std::move(entry));
  return true;
}

void Release(PoolHolder& holder) {
  PoolEntry* entry = holder;
  holder = nullptr;
  if (entry == nullptr) return;
  if (--entry->refCount > 0) return;
  auto& entries = Entries();
  auto it = std::find_if(entries.begin(), entries.end(), [entry](const auto& e) { return e.get() == entry; });
  if (it == entries.end()) return;  // not ours: never delete what the pool does not own
  std::unique_ptr<PoolEntry> owned = std::move(*it);
  entries.erase(it);
  owned->target.Release();
}

std::size_t Size() { return Entries().size(); }

}  // namespace TargetPool

}  // namespace vex
