// The plugin's own sampler objects. Every read of the host's input and of the
// plugin's own targets goes through one of them, so neither the host's texture
// parameters (an input left with GL's default, mipmapped minification filter and no
// mipmaps reads as black) nor a sampler object the host left on a unit can change
// what a pass reads. One owner (the kit's plugin object); released only by Release().
#pragma once

#include <glad/gl.h>

#include "gl/GLOwner.h"

namespace ffglkit {

enum class SamplerFilter {
  kLinear,   // linear, clamp to edge: every colour and float target
  kNearest,  // nearest, clamp to edge: integer targets, which are only complete so
};

class PluginSamplers {
 public:
  bool Create();
  void Release();
  bool IsReady() const { return linear_ && nearest_; }
  GLuint Get(SamplerFilter filter) const { return (filter == SamplerFilter::kNearest ? nearest_ : linear_).get(); }

  // Makes these the samplers that the passes of the call in progress on this thread
  // bind, until the scope ends.
  class InUse {
   public:
    explicit InUse(const PluginSamplers& samplers);
    ~InUse();
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;

   private:
    const PluginSamplers* previous_;
  };
  // The sampler a pass binds for `filter`; 0 outside any InUse scope (then the
  // texture's own parameters apply, as for a pass drawn alone in a test).
  static GLuint Current(SamplerFilter filter);

 private:
  GLHandle<GLKind::kSampler> linear_;
  GLHandle<GLKind::kSampler> nearest_;
};
static_assert(kIsGLOwner<PluginSamplers>);

}  // namespace ffglkit
