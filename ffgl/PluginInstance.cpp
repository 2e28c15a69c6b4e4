#include "ffgl/PluginInstance.h"

#include <cstdio>

#include "gl/ContextIdentity.h"

ffgl::FFResult CFFGLPlugin::Resize(const ffgl::FFGLViewportStruct* viewport) {
  if (!viewport) return ffgl::FF_FAIL;
  // Only recorded here: the next frame picks the new size up, and no GL work is done
  // in a call that may arrive without the context current.
  viewport_ = *viewport;
  return ffgl::FF_SUCCESS;
}

const char* CFFGLPlugin::GetParameterDisplay(uint32_t index) const {
  if (!IsValidParam(index)) return nullptr;
  // One buffer per thread: a host's interface threads may ask at the same time, and
  // each gets text nobody else overwrites. Plain characters, so the module leaves no
  // thread-exit work behind that would keep it from unloading.
  thread_local char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(GetFloatParameter(index)));
  return buffer;
}

void CFFGLPlugin::SetHostInfo(const char* name, const char* version) {
  hostName_ = name ? name : "";
  hostVersion_ = version ? version : "";
}

bool CFFGLPlugin::InCurrentShareGroup() const {
  const ffglkit::ContextId current = ffglkit::CurrentContext();
  return ownerContext_.valid() && current.valid() && current.group == ownerContext_.group;
}
