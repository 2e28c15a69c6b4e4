// The GL state the plugin's passes set, shadowed so that a bind the context already
// has is skipped. After the model of Filament's bindFramebufferResolved: each setter
// compares with what the cache last set and calls GL only on a change; nothing is
// ever read back from GL.
//
// A cache is valid for one host call only: the host changes state between calls, and
// the next call may come in another context or on another thread. So the boundary of
// each host call (HostGLState) makes a fresh cache, which knows nothing, current on
// its thread for the call and drops it when it restores the host's state. Outside a
// host call (a pass drawn alone, as tests do) every bind reaches GL.
//
// Anything that changes a binding the cache shadows must do it through the cache, or
// tell it (Forget): a stale entry would skip a bind that is needed.
#pragma once

#include <glad/gl.h>

#include <cstdint>

namespace ffglkit {

enum class GLKind;

class StateCache {
 public:
  // Texture units whose 2D texture and sampler bindings are shadowed.
  static constexpr int kUnits = 16;

  // The cache of the host call in progress on this thread; outside one, a cache that
  // knows nothing, forgotten at the next call of Current.
  static StateCache& Current();

  // Both framebuffer bindings (draw and read).
  void BindFramebuffer(GLuint framebuffer);
  // Where the host's frame goes: the draw framebuffer the host had bound when its call
  // began. Outside a host call the bound framebuffer stays.
  void BindHostFramebuffer();
  // The host's framebuffer and its viewport, as the host call found them: what code
  // the cache cannot see (a derived effect's hook) is promised between passes.
  void BindHostTarget();
  void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
  void UseProgram(GLuint program);
  void BindTexture(int unit, GLuint texture);
  void ActiveUnit(int unit);
  // Binds `texture` on unit 0 and makes that unit active, for the calls that act on
  // the active unit's binding (glTexImage2D, glTexParameteri).
  void EditTexture(GLuint texture);
  void BindSampler(int unit, GLuint sampler);
  void BindVertexArray(GLuint vertexArray);
  // The buffer on the uniform block binding point (kUniformBlockBinding), which is
  // also the generic uniform buffer binding the upload writes through.
  void BindUniformBuffer(GLuint buffer);
  // Unbinds the textures the cache bound on units outside `keep` (bit n: unit n), so a
  // sampler a pass does not bind reads no texture of an earlier pass.
  void UnbindTexturesExcept(uint32_t keep);

  // The host's viewport at the start of the call, or false outside a host call.
  bool HostViewport(GLint viewport[4]) const;
  // Whether the host's debug groups left room for one of ours at the start of the
  // call; false in *known outside a host call.
  bool DebugGroupRoom(bool* known) const;

  // The object `name` of `kind` was deleted: whatever held it now holds 0 in GL, and
  // a new object may get the same name.
  void Forget(GLKind kind, GLuint name);
  // Knows nothing: the next bind of each kind reaches GL. Which units hold a texture
  // of an earlier pass is kept, so they are still cleared before a pass that does
  // not bind them.
  void Invalidate();

  class HostCall;

 private:
  static constexpr GLuint kUnknown = ~0u;

  bool inHostCall_ = false;
  GLuint hostDrawFramebuffer_ = 0;
  GLint hostViewport_[4] = {0, 0, 0, 0};
  bool debugGroupRoom_ = false;

  GLuint drawFramebuffer_ = kUnknown;
  GLuint readFramebuffer_ = kUnknown;
  bool viewportKnown_ = false;
  GLint viewport_[4] = {0, 0, 0, 0};
  GLuint program_ = kUnknown;
  int activeUnit_ = -1;
  GLuint textures_[kUnits] = {};
  GLuint samplers_[kUnits] = {};
  uint32_t ourTextures_ = 0;  // units holding a texture the cache bound
  GLuint vertexArray_ = kUnknown;
  GLuint uniformBuffer_ = kUnknown;
};

// A fresh cache, current on this thread for the host call in progress (and the one
// before it current again afterwards, should calls ever nest).
class StateCache::HostCall {
 public:
  // What the boundary found: the host's draw framebuffer and viewport, and whether a
  // debug group of ours fits on the host's stack.
  HostCall(GLuint hostDrawFramebuffer, const GLint hostViewport[4], bool debugGroupRoom);
  ~HostCall();
  HostCall(const HostCall&) = delete;
  HostCall& operator=(const HostCall&) = delete;

 private:
  StateCache cache_;
  StateCache* previous_;
};

}  // namespace ffglkit
