/*
 * Owns two sampler objects, linear and nearest, both clamped to the edge on every axis and made in
 * the current context. InUse sets a thread-local pointer that Current reads, so passes get the
 * samplers without being handed them. Nested scopes restore the outer one when they end.
 */
#include "gl/PluginSamplers.h"

namespace ffglkit {

namespace {

thread_local const PluginSamplers* tCurrent = nullptr;

GLuint MakeSampler(GLint filter) {
  GLuint sampler = 0;
  glGenSamplers(1, &sampler);
  if (sampler == 0) return 0;
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  return sampler;
}

}  // namespace

bool PluginSamplers::Create() {
  // Releasing first means a second Create does not keep the earlier objects.
  Release();
  const ContextId made = CurrentContext();
  linear_ = {MakeSampler(GL_LINEAR), made};
  nearest_ = {MakeSampler(GL_NEAREST), made};
  // Both samplers must exist, otherwise both are dropped.
  if (IsReady()) return true;
  Release();
  return false;
}

void PluginSamplers::Release() {
  linear_.Release();
  nearest_.Release();
}

// Saves the outer scope's pointer so the destructor can put it back.
PluginSamplers::InUse::InUse(const PluginSamplers& samplers) : previous_(tCurrent) { tCurrent = &samplers; }

PluginSamplers::InUse::~InUse() { tCurrent = previous_; }

GLuint PluginSamplers::Current(SamplerFilter filter) { return tCurrent ? tCurrent->Get(filter) : 0; }

}  // namespace ffglkit
