#include "ffgl/PluginInstance.h"

#include <cstdio>

#include "ffgl/GLContextKey.h"

ffgl::FFResult CFFGLPlugin::Resize(const ffgl::FFGLViewportStruct* viewport) {
  if (!viewport) return ffgl::FF_FAIL;
  // Only recorded here: the next frame picks the new size up, and no GL work is done
  // in a call that may arrive without the context current.
  viewport_ = *viewport;
  return ffgl::FF_SUCCESS;
}

const char* CFFGLPlugin::GetParameterDisplay(uint32_t index) {
  if (!IsValidParam(index)) return nullptr;
  displayBuffer_.fill('\0');
  std::snprintf(displayBuffer_.data(), displayBuffer_.size(), "%f", static_cast<double>(GetFloatParameter(index)));
  return displayBuffer_.data();
}

void CFFGLPlugin::SetHostInfo(const char* name, const char* version) {
  hostName_ = name ? name : "";
  hostVersion_ = version ? version : "";
}

bool CFFGLPlugin::OwnsCurrentContext() const {
  return ownerContext_ != nullptr && ownerContext_ == ffglkit::CurrentGLContextKey();
}
