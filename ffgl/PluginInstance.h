// CFFGLPlugin: one plugin object as the dispatcher sees it. The dispatcher calls
// these virtual operations for the per-instance function codes; the quick-start
// layer (ffglqs::Plugin) implements them for real.
#pragma once

#include <mutex>
#include <string>

#include "gl/ContextIdentity.h"
#include "ffgl/PluginManager.h"

class CFFGLPlugin : public CFFGLPluginManager {
 public:
  CFFGLPlugin() = default;
  ~CFFGLPlugin() override = default;

  // GL life cycle (codes 18, 19) and frames (17); called with the host's context current.
  virtual ffgl::FFResult InitGL(const ffgl::FFGLViewportStruct* viewport) = 0;
  virtual ffgl::FFResult DeInitGL() = 0;
  virtual ffgl::FFResult ProcessOpenGL(ffgl::ProcessOpenGLStruct* gl) = 0;
  virtual ffgl::FFResult Resize(const ffgl::FFGLViewportStruct* viewport);

  // Parameter values (codes 8, 9); the index has been checked by the caller.
  virtual ffgl::FFResult SetFloatParameter(uint32_t index, float value) = 0;
  virtual float GetFloatParameter(uint32_t index) const = 0;
  // Code 7: the current value as text, or null for an unknown index. The text lives in
  // a buffer of the calling thread, valid until that thread's next code 7.
  const char* GetParameterDisplay(uint32_t index) const;

  // Host timing and information (codes 20, 38, 39, 40).
  virtual void SetTime(double seconds) { hostTime_ = seconds; }
  virtual void SetBeatInfo(float bpm, float barPhase) {
    bpm_ = bpm;
    barPhase_ = barPhase;
  }
  void SetHostInfo(const char* name, const char* version);
  void SetSampleRate(uint32_t rate) { sampleRate_ = rate; }

  ffgl::FFResult Connect() { return ffgl::FF_SUCCESS; }
  ffgl::FFResult Disconnect() { return ffgl::FF_SUCCESS; }

  // The GL context the instance was made in, recorded when the host creates it (code
  // 18). Its textures, buffers, programs and samplers belong to that context's share
  // group: it renders in any context of the group (making the framebuffers and vertex
  // arrays it needs there) and in no other, where its names mean other objects.
  void SetOwnerContext(const ffglkit::ContextId& context) { ownerContext_ = context; }
  const ffglkit::ContextId& GetOwnerContext() const { return ownerContext_; }
  bool InCurrentShareGroup() const;
  // Held around every piece of GL work on the instance (set-up, frames, release), so
  // that two threads never drive its objects at once; parameter and timing calls do
  // not take it and never wait for a frame.
  std::mutex& GLMutex() const { return glMutex_; }

  const ffgl::FFGLViewportStruct& GetViewport() const { return viewport_; }
  double GetHostTime() const { return hostTime_; }
  float GetBpm() const { return bpm_; }
  float GetBarPhase() const { return barPhase_; }
  const std::string& GetHostName() const { return hostName_; }

 protected:
  ffgl::FFGLViewportStruct viewport_{0, 0, 0, 0};
  double hostTime_ = 0.0;
  float bpm_ = 120.0f;
  float barPhase_ = 0.0f;

 private:
  std::string hostName_;
  std::string hostVersion_;
  uint32_t sampleRate_ = 0;
  ffglkit::ContextId ownerContext_;
  mutable std::mutex glMutex_;
};
