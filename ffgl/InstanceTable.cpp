/*
 * Keeps the live instances in a map keyed by each one's address, plus the query instance that is
 * built on first request, all under one mutex. Every accessor copies or moves the shared reference
 * out under the lock. An instance found by one thread therefore stays alive for that call, even if
 * another thread takes it out meanwhile.
 */
#include "ffgl/InstanceTable.h"

#include <utility>

namespace ffglkit {

InstancePtr InstanceTable::Find(const void* id) const {
  if (id == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = instances_.find(id);
  return it == instances_.end() ? nullptr : it->second;
}

void InstanceTable::Add(InstancePtr instance) {
  if (!instance) return;
  const void* id = instance.get();
  std::lock_guard<std::mutex> lock(mutex_);
  // The key is the object's own address, so adding the same instance again replaces its entry
  // rather than duplicating it.
  instances_[id] = std::move(instance);
}

InstancePtr InstanceTable::Take(const void* id) {
  if (id == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = instances_.find(id);
  if (it == instances_.end()) return nullptr;
  InstancePtr taken = std::move(it->second);
  instances_.erase(it);
  return taken;
}

int InstanceTable::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(instances_.size());
}

bool InstanceTable::AnyInGroup(uint64_t group) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& entry : instances_)
    if (entry.second->GetOwnerContext().group == group) return true;
  return false;
}

InstancePtr InstanceTable::CurrentQuery() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return query_;
}

void InstanceTable::DropQuery() {
  InstancePtr dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dropped = std::move(query_);
  }
  // Destroyed here, outside the lock, unless a call on another thread still holds it.
}

}  // namespace ffglkit
