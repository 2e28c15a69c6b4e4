// The instances the dispatcher knows: the rendering instances handed out by code 18
// and the query instance that answers the host's global questions. Hosts that render
// several outputs call plugMain from several threads at once, so the table is shared
// by all of them.
//
// One mutex guards it and is held only to look an entry up, add or remove it: never
// while an instance is built, renders or is released, so a lookup never waits for a
// frame in another thread. A caller keeps the shared reference it was handed for the
// length of its call; an instance taken out meanwhile by another thread is deleted
// when the last call on it returns, never under a running one.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "ffgl/PluginInstance.h"

namespace ffglkit {

using InstancePtr = std::shared_ptr<CFFGLPlugin>;

class InstanceTable {
 public:
  // The live instance with this id, or null for an id never handed out or already taken back.
  InstancePtr Find(const void* id) const;
  void Add(InstancePtr instance);
  // Removes the instance and hands it over; null when the id is not live.
  InstancePtr Take(const void* id);
  int Count() const;
  // Whether a live instance belongs to this share group.
  bool AnyInGroup(uint64_t group) const;

  // The query instance; when there is none, `make` builds one outside the lock (two
  // threads asking at once may both build, and one of them is dropped unused).
  template <class Make>
  InstancePtr Query(Make&& make) {
    if (InstancePtr existing = CurrentQuery()) return existing;
    InstancePtr made(make());
    if (!made) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!query_) query_ = std::move(made);
    return query_;
  }
  InstancePtr CurrentQuery() const;
  // Drops the query instance (code 2); calls still using it finish first.
  void DropQuery();

 private:
  mutable std::mutex mutex_;
  std::unordered_map<const void*, InstancePtr> instances_;
  InstancePtr query_;
};

}  // namespace ffglkit
