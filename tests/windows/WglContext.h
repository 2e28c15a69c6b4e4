// A Windows OpenGL 4.1 core context as a host makes one: a hidden window, a
// legacy context only to reach wglCreateContextAttribsARB, then the core context,
// made current. Windows only.
#pragma once

#if defined(_WIN32)

#include <windows.h>

#include <string>

namespace vexsmoke {

class WglContext {
 public:
  WglContext() = default;
  ~WglContext() { Destroy(); }
  WglContext(const WglContext&) = delete;
  WglContext& operator=(const WglContext&) = delete;

  // Creates the window and the context and makes it current; on failure says why.
  bool Create(std::string* error);
  void Destroy();

 private:
  bool CreateHiddenWindow(std::string* error);
  bool ChoosePixelFormat(std::string* error);

  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
};

}  // namespace vexsmoke

#endif  // _WIN32
