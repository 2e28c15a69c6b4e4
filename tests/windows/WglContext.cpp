/*
 * Builds a Windows OpenGL 4.1 core context the way a host does. Create runs CreateHiddenWindow,
 * then ChoosePixelFormat on that window's device context, then makes a legacy context current just
 * long enough to fetch wglCreateContextAttribsARB. Finally it makes the core context current on
 * the same DC. Every failure puts a message with the Win32 error code into *error and returns
 * false. Destroy releases the context, the DC and the window in that order, and the destructor
 * calls it.
 */
#include "tests/windows/WglContext.h"

#if defined(_WIN32)

namespace vexsmoke {

namespace {

// WGL_ARB_create_context and WGL_ARB_create_context_profile.
constexpr int kContextMajorVersion = 0x2091;
// Attribute names and the core-profile bit, placed as pairs in the zero-terminated list that
// Create builds.
constexpr int kContextMinorVersion = 0x2092;
constexpr int kContextProfileMask = 0x9126;
constexpr int kContextCoreProfileBit = 0x0001;
using CreateContextAttribsFunc = HGLRC(WINAPI*)(HDC, HGLRC, const int*);

constexpr wchar_t kWindowClass[] = L"VexSmokeWindow";

// Reads GetLastError, so it has to run right after the call that failed.
std::string LastError(const char* what) { return std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")"; }

}  // namespace

bool WglContext::CreateHiddenWindow(std::string* error) {
  WNDCLASSW wc = {};
  // CS_OWNDC keeps one device context for the window's whole life, so dc_ stays valid for the
  // pixel format and for both contexts.
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kWindowClass;
  // A class that is already registered is accepted, so a second Create in the same process still
  // succeeds.
  if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    *error = LastError("RegisterClassW");
    return false;
  }
  // Never shown: the host's framebuffer is an FBO, the window only carries the DC.
  window_ = CreateWindowExW(0, kWindowClass, L"vex smoke", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr,
                            wc.hInstance, nullptr);
  if (!window_) {
    *error = LastError("CreateWindowExW");
    return false;
  }
  dc_ = GetDC(window_);
  return true;
}

bool WglContext::ChoosePixelFormat(std::string* error) {
  PIXELFORMATDESCRIPTOR pfd = {};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cAlphaBits = 8;
  pfd.cDepthBits = 24;
  pfd.iLayerType = PFD_MAIN_PLANE;
  // The :: selects the Win32 function rather than this member of the same name.
  const int format = ::ChoosePixelFormat(dc_, &pfd);
  if (format == 0 || !SetPixelFormat(dc_, format, &pfd)) {
    *error = LastError("ChoosePixelFormat/SetPixelFormat");
    return false;
  }
  return true;
}

bool WglContext::Create(std::string* error) {
  if (!CreateHiddenWindow(error) || !ChoosePixelFormat(error)) return false;

  HGLRC legacy = wglCreateContext(dc_);
  if (!legacy || !wglMakeCurrent(dc_, legacy)) {
    *error = LastError("wglCreateContext (legacy)");
    if (legacy) wglDeleteContext(legacy);
    return false;
  }
  // Through void* first: a GL entry point is not of PROC's type.
  auto createContextAttribs = reinterpret_cast<CreateContextAttribsFunc>(
      reinterpret_cast<void*>(wglGetProcAddress("wglCreateContextAttribsARB")));
  // The zero ends the list. The pairs ask for major 4, minor 1 and the core profile.
  const int attributes[] = {kContextMajorVersion, 4, kContextMinorVersion, 1, kContextProfileMask,
                            kContextCoreProfileBit, 0};
  if (createContextAttribs) context_ = createContextAttribs(dc_, nullptr, attributes);
  // The legacy context is released and deleted whether or not the core context was created.
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(legacy);
  if (!createContextAttribs) {
    *error = "wglCreateContextAttribsARB is not available";
    return false;
  }
  if (!context_ || !wglMakeCurrent(dc_, context_)) {
    *error = LastError("wglCreateContextAttribsARB (4.1 core)");
    return false;
  }
  return true;
}

// Calling it a second time does nothing, because each handle is set to null once released.
void WglContext::Destroy() {
  if (context_) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) {
    ReleaseDC(window_, dc_);
    DestroyWindow(window_);
    window_ = nullptr;
    dc_ = nullptr;
  }
}

}  // namespace vexsmoke

#endif  // _WIN32
