// A headless OpenGL 4.1 core context on Mesa through EGL's surfaceless platform,
// with the GL entry points loaded through GLEW. Used by vexhost and by the tests.
#pragma once

#include <string>

namespace vexhost {

class EglContext {
 public:
  EglContext() = default;
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  // Creates the context and makes it current; on failure says why.
  bool Create(std::string* error);
  bool MakeCurrent();
  void Destroy();
  bool IsValid() const { return context_ != nullptr; }
  void* Handle() const { return context_; }

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
};

// glewInit in the current context, accepting "no GLX display" when the 4.1 entry
// points are present. Safe to call more than once.
bool LoadGLEntryPoints(std::string* error);

}  // namespace vexhost
