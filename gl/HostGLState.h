// The host's GL state around one host call (instantiate, frame, de-instantiate),
// after the model of Dear ImGui's GL backend: back up what the plugin may change,
// set up the few states its passes depend on, do the work, and put back exactly what
// was found.
//
// Hosts should hand over a context at GL's defaults but do not always: a blend mode,
// a scissor box, a colour mask, a polygon mode or rasterizer discard left on would
// change every pass's picture, and a sampler object left on a unit would change every
// read. The set-up turns those off; the plugin's reads go through its own sampler
// objects (PluginSamplers). Whatever the host left, it gets back, down to its active
// texture unit and the textures and samplers on the units the plugin uses.
//
// This is the only backup of a call: in between, the passes set their state through
// the call's StateCache, which skips what is already bound and reads nothing back.
#pragma once

#include <glad/gl.h>

#include <optional>

#include "gl/StateCache.h"

namespace ffglkit {

class HostGLState {
 public:
  // Texture units whose 2D texture and sampler bindings are kept: every unit a pass binds.
  static constexpr int kUnits = StateCache::kUnits;

  // Backs up, sets up, and makes a fresh state cache current for the call.
  HostGLState();
  // Restores.
  ~HostGLState();
  HostGLState(const HostGLState&) = delete;
  HostGLState& operator=(const HostGLState&) = delete;

  // Whether a named debug group of ours fits on the stack as it is now (a full stack
  // would raise an error the host would find pending).
  static bool DebugGroupRoomNow();

  // The stencil function, operations and write mask of each face: a pass that masks
  // by region sets them.
  struct StencilFace {
    GLint func = GL_ALWAYS, ref = 0, valueMask = -1, writeMask = -1;
    GLint fail = GL_KEEP, depthFail = GL_KEEP, depthPass = GL_KEEP;
  };

 private:
  static constexpr int kDrawBuffers = 8;    // GL 4.1 guarantees at least 8
  static constexpr int kClipDistances = 8;  // likewise

  void Backup();
  void SetUpForPasses();
  void Restore() const;

  GLint drawFramebuffer_ = 0;
  GLint readFramebuffer_ = 0;
  GLint viewport_[4] = {0, 0, 0, 0};
  GLint program_ = 0;
  GLint vertexArray_ = 0;
  GLint arrayBuffer_ = 0;
  GLint unpackBuffer_ = 0;
  GLint uniformBuffer_ = 0;  // the generic binding
  // The binding point the passes' blocks use (kUniformBlockBinding): buffer, start, size.
  GLint blockBuffer_ = 0;
  GLint64 blockStart_ = 0;
  GLint64 blockSize_ = 0;
  GLint activeTexture_ = GL_TEXTURE0;
  GLint textures_[kUnits] = {};
  GLint samplers_[kUnits] = {};
  GLboolean blend_[kDrawBuffers] = {};
  GLboolean colorMask_[kDrawBuffers][4] = {};
  GLboolean clipDistance_[kClipDistances] = {};
  GLint polygonMode_[2] = {GL_FILL, GL_FILL};
  GLboolean scissorTest_ = GL_FALSE;
  GLboolean depthTest_ = GL_FALSE;
  GLboolean stencilTest_ = GL_FALSE;
  StencilFace stencil_[2];  // front, back: the stencil state a region-masked pass sets
  GLboolean cullFace_ = GL_FALSE;
  GLboolean rasterizerDiscard_ = GL_FALSE;
  GLboolean logicOp_ = GL_FALSE;
  GLboolean alphaToCoverage_ = GL_FALSE;
  GLboolean sampleMask_ = GL_FALSE;
  bool debugGroupRoom_ = false;
  std::optional<StateCache::HostCall> cache_;  // made once the backup is known
};

}  // namespace ffglkit
