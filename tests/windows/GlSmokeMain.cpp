// The Windows DLL in a Windows host's GL setting, under Wine on a virtual display:
// a hidden window with a WGL 4.1 core context, the smoke run (instantiate, 30
// frames, de-instantiate, host state checked after every call), and the last frame
// compared with what the Linux module drew for the same input and settings.
//
// Usage: vex_gl_smoke <Vex_Lumenshade.dll> <linux reference .rgba> <picture out .rgba>
#include <glad/gl.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/windows/SmokeScenario.h"
#include "tests/windows/WglContext.h"

using vexsmoke::CheckLog;

namespace {

// As the project's GL tests compare 8-bit pictures: a few levels at most anywhere
// (the two builds' compilers round the CPU-side uniforms differently), and well under
// a level on average.
constexpr int kMaxLevels = 3;
constexpr double kMeanLevels = 0.25;

void CompareWithLinux(const std::vector<uint8_t>& picture, const char* referencePath, CheckLog& log) {
  std::vector<uint8_t> reference;
  if (!log.Expect(vexsmoke::ReadRaw(referencePath, &reference), std::string("read the Linux picture ") + referencePath))
    return;
  const vexsmoke::ImageDiff d = vexsmoke::Compare(picture, reference);
  std::printf("difference to the Linux module: max %d levels, mean %.4f levels\n", d.max, d.mean);
  log.Expect(d.max <= kMaxLevels, "largest difference to the Linux picture is " + std::to_string(d.max) + " levels");
  log.Expect(d.mean <= kMeanLevels, "mean difference to the Linux picture is " + std::to_string(d.mean) + " levels");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vex_gl_smoke <Vex_Lumenshade.dll> <reference.rgba> <out.rgba>\n");
    return 2;
  }
  CheckLog log;
  vexsmoke::WglContext context;
  std::string error;
  if (!log.Expect(context.Create(&error), "WGL 4.1 core context: " + error)) return log.Finish("vex_gl_smoke");
  if (!log.Expect(gladLoaderLoadGL() != 0 && GLAD_GL_VERSION_4_1, "GL 4.1 entry points"))
    return log.Finish("vex_gl_smoke");
  std::printf("GL: %s / %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  vexsmoke::UseHostClock();
  HMODULE module = LoadLibraryA(argv[1]);
  if (!log.Expect(module != nullptr, std::string("LoadLibrary ") + argv[1])) return log.Finish("vex_gl_smoke");
  auto plugMain = reinterpret_cast<ffgl::PlugMainFunc>(reinterpret_cast<void*>(GetProcAddress(module, "plugMain")));
  if (log.Expect(plugMain != nullptr, "plugMain exported")) {
    const std::vector<uint8_t> picture = vexsmoke::RunSmoke(plugMain, log);
    if (log.Expect(!picture.empty(), "a picture after 30 frames")) {
      log.Expect(vexsmoke::WriteRaw(argv[3], picture), std::string("write ") + argv[3]);
      CompareWithLinux(picture, argv[2], log);
    }
  }
  FreeLibrary(module);
  context.Destroy();
  return log.Finish("vex_gl_smoke");
}
