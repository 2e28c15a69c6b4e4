/*
 * Holds the parked instances in one process-wide list, created on first use and guarded by its own
 * mutex.
 */
#include "ffgl/ParkedInstances.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "ffgl/PluginInstance.h"

namespace ffglkit {
namespace ParkedInstances {

namespace {

struct Parked {
  std::mutex mutex;
  std::vector<std::shared_ptr<CFFGLPlugin>> instances;
};

Parked& List() {
  static Parked parked;
  return parked;
}

}  // namespace

void Park(std::shared_ptr<CFFGLPlugin> plugin) {
  if (!plugin) return;
  Parked& p = List();
  std::lock_guard<std::mutex> lock(p.mutex);
  p.instances.push_back(std::move(plugin));
}

void ReleaseOwnedByCurrentContext() {
  Parked& p = List();
  std::vector<std::shared_ptr<CFFGLPlugin>> release;
  {
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.instances.empty()) return;
    // stable_partition moves the instances the current context owns to the back and keeps the
    // order of the rest; that tail is moved out and erased, so each instance is released once.
    auto owned = std::stable_partition(p.instances.begin(), p.instances.end(),
                                       [](const auto& plugin) { return !plugin->OwnsCurrentContext(); });
    release.assign(std::make_move_iterator(owned), std::make_move_iterator(p.instances.end()));
    p.instances.erase(owned, p.instances.end());
  }
  // Released outside the lock: another thread parking or releasing never waits for this GL work.
  for (const auto& plugin : release) {
    // The instance's GL mutex keeps a frame on another thread from running during DeInitGL; the
    // instance is deleted when release goes out of scope, unless another holder remains.
    std::lock_guard<std::mutex> gl(plugin->GLMutex());
    plugin->DeInitGL();
  }
}

std::size_t Count() {
  Parked& p = List();
  std::lock_guard<std::mutex> lock(p.mutex);
  return p.instances.size();
}

}  // namespace ParkedInstances
}  // namespace ffglkit
