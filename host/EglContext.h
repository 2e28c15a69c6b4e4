// A headless OpenGL 4.1 core context on Mesa through EGL's surfaceless platform,
// with the GL entry points loaded through glad and eglGetProcAddress. Used by vexhost and by the tests.
#pragma once

#include <string>

namespace vexhost {

class EglContext {
 public:
  EglContext() = default;
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  // Creates the context and makes it current; on failure says why. With `shareWith`,
  // the new context shares that one's textures, buffers and programs.
  bool Create(std::string* error, const EglContext* shareWith = nullptr);
  bool MakeCurrent();
  // Leaves the calling thread with no current context, so another thread can take this one.
  static void ReleaseCurrent();
  void Destroy();
  bool IsValid() const { return context_ != nullptr; }
  void* Handle() const { return context_; }

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
};

// Loads the GL entry points for the current context through eglGetProcAddress;
// fails unless the 4.1 core entry points are present. Safe to call more than once.
bool LoadGLEntryPoints(std::string* error);

}  // namespace vexhost
