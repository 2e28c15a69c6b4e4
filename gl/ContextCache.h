// GL objects that the plugin's instances share, process-wide: each entry belongs to
// the GL context it was made in (by its identity, which is never reused: see
// ContextIdentity), is found again by what it holds, and counts its holders. The
// linked programs and the pooled render targets are both kept this way. Entries are
// per context, not per share group, even for shareable objects: the instances of one
// context use them one after the other on one thread, while two contexts of a group
// may render at once on two threads.
//
// The one threading rule: a mutex guards the list and is held only to search, add
// and remove entries. The caller makes the GL object before Add and deletes the one
// Release hands back, outside the lock, so no GL work ever waits on another thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "gl/ContextIdentity.h"

namespace ffglkit {

template <class Payload>
class ContextCache {
 public:
  // What the caller stored, plus the context it belongs to and its holder count.
  struct Entry : Payload {
    Entry(Payload payload, const ContextId& owner)
        : Payload(std::move(payload)), context(owner.context), group(owner.group) {}
    uint64_t context = 0;  // the context it was made in (ContextId::context)
    uint64_t group = 0;    // and its share group
    int refCount = 1;
  };

  // The first entry of the current context that `matches` accepts, with its count
  // raised; null when there is none.
  template <class Matches>
  Entry* Find(Matches&& matches) {
    const uint64_t context = CurrentContext().context;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : entries_) {
      if (entry->context == context && matches(static_cast<const Payload&>(*entry))) {
        ++entry->refCount;
        return entry.get();
      }
    }
    return nullptr;
  }

  // Adds a freshly made object of the current context, held once.
  Entry* Add(Payload payload) {
    // Entries live on the heap so that holders keep pointing at them while the
    // list grows and shrinks.
    auto entry = std::make_unique<Entry>(std::move(payload), CurrentContext());
    Entry* held = entry.get();
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(std::move(entry));
    return held;
  }

  // Lowers the count; at zero removes the entry and hands its object back for the
  // caller to delete. An entry this cache does not hold is left alone: never delete
  // what is not ours.
  std::optional<Payload> Release(Entry* entry) {
    if (entry == nullptr) return std::nullopt;
    std::unique_ptr<Entry> last;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = std::find_if(entries_.begin(), entries_.end(), [entry](const auto& e) { return e.get() == entry; });
      if (it == entries_.end() || --entry->refCount > 0) return std::nullopt;
      last = std::move(*it);
      entries_.erase(it);
    }
    return Payload(std::move(static_cast<Payload&>(*last)));
  }

  std::size_t Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace ffglkit
