#include "ffgl/ParkedInstances.h"

#include <algorithm>
#include <vector>

#include "ffgl/PluginInstance.h"

namespace ffglkit {
namespace ParkedInstances {

namespace {
std::vector<CFFGLPlugin*>& Parked() {
  static std::vector<CFFGLPlugin*> parked;
  return parked;
}
}  // namespace

void Park(CFFGLPlugin* plugin) {
  if (plugin) Parked().push_back(plugin);
}

void ReleaseOwnedByCurrentContext() {
  auto& parked = Parked();
  if (parked.empty()) return;
  auto owned = std::stable_partition(parked.begin(), parked.end(),
                                     [](CFFGLPlugin* p) { return !p->OwnsCurrentContext(); });
  std::vector<CFFGLPlugin*> release(owned, parked.end());
  parked.erase(owned, parked.end());
  for (CFFGLPlugin* plugin : release) {
    plugin->DeInitGL();
    delete plugin;
  }
}

std::size_t Count() { return Parked().size(); }

}  // namespace ParkedInstances
}  // namespace ffglkit
