// The Linux side of the Windows smoke test: the same smoke run through the Linux
// module on the headless EGL context, its last frame written for the Windows run
// to compare with.
//
// Usage: vex_smoke_reference <Vex_Lumenshade.so> <picture out .rgba>
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "host/EglContext.h"
#include "tests/windows/SmokeScenario.h"

using vexsmoke::CheckLog;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vex_smoke_reference <Vex_Lumenshade.so> <out.rgba>\n");
    return 2;
  }
  CheckLog log;
  vexhost::EglContext context;
  std::string error;
  if (!log.Expect(context.Create(&error), "EGL 4.1 core context: " + error)) return log.Finish("vex_smoke_reference");

  vexsmoke::UseHostClock();
  void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!log.Expect(module != nullptr, std::string("dlopen ") + argv[1])) return log.Finish("vex_smoke_reference");
  auto plugMain = reinterpret_cast<ffgl::PlugMainFunc>(dlsym(module, "plugMain"));
  if (log.Expect(plugMain != nullptr, "plugMain exported")) {
    const std::vector<uint8_t> picture = vexsmoke::RunSmoke(plugMain, log);
    if (log.Expect(!picture.empty(), "a picture after 30 frames"))
      log.Expect(vexsmoke::WriteRaw(argv[2], picture), std::string("write ") + argv[2]);
  }
  dlclose(module);
  context.Destroy();
  return log.Finish("vex_smoke_reference");
}
