// The built module as a host meets it: loaded through the host's own loader (which
// initialises it and reads its description, as vexhost does), with the host's
// framebuffer bound around every call, and instances created and released with the
// host's state checked after each. Shared by the end-to-end tests that render.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ffgl/FfglAbi.h"
#include "host/PluginLoader.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/KeyedFigure.h"

namespace e2e {

using vextest::KeyedEllipse;

// The module under test: the one built beside the tests, or another build of it named
// by VEX_PLUGIN_UNDER_TEST (to run today's tests against an earlier build).
inline const char* PluginPath() {
  const char* other = std::getenv("VEX_PLUGIN_UNDER_TEST");
  return other && *other ? other : VEX_PLUGIN_PATH;
}

// Whether the module is still mapped into this process; asks without loading it.
inline bool ModuleResident() {
  void* handle = dlopen(PluginPath(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

class ModuleFixture : public vextest::GLTest {
 protected:
  ModuleFixture(int width, int height) : viewport_{0, 0, width, height}, width_(width), height_(height) {}

  void SetUp() override {
    vextest::GLTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(loader_.Load(PluginPath(), &error)) << error;
    ASSERT_TRUE(host_.Create(width_, height_));
  }

  // Every test leaves the process as it found it: no instance, and the module unloaded
  // so the next test starts from a fresh load.
  void TearDown() override {
    if (instance_ != nullptr) Deinstantiate();
    host_.Release();
    loader_.Unload();
    EXPECT_FALSE(ModuleResident()) << "the module stays loaded after the test";
  }

  // The host's binding and viewport, as every call finds them.
  void BindHost() {
    glBindFramebuffer(GL_FRAMEBUFFER, host_.fbo);
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  }

  std::string HostStateAfter() const { return vextest::CheckHostState(host_.fbo, viewport_); }

  void Instantiate() {
    BindHost();
    std::string error;
    // The instance covers the whole host framebuffer, whatever viewport a test draws into.
    const ffgl::FFGLViewportStruct vp{0, 0, static_cast<uint32_t>(width_), static_cast<uint32_t>(height_)};
    instance_ = loader_.Instantiate(vp, &error);
    ASSERT_NE(instance_, nullptr) << error;
    EXPECT_EQ(HostStateAfter(), "");
  }

  void Deinstantiate() {
    BindHost();
    EXPECT_TRUE(loader_.Deinstantiate(instance_));
    instance_ = nullptr;
    EXPECT_EQ(HostStateAfter(), "");
  }

  // Parameter index by name, from the description the loader read.
  uint32_t ParamIndex(const char* name) const {
    for (const vexhost::ParamInfo& p : loader_.Info().params)
      if (p.name == name) return p.index;
    ADD_FAILURE() << "no parameter " << name;
    return 0;
  }

  void SetParam(const char* name, float value) {
    EXPECT_TRUE(loader_.SetParameter(instance_, ParamIndex(name), value)) << name << " = " << value;
  }

  vexhost::PluginLoader loader_;
  ffgl::FFInstanceID instance_ = nullptr;
  vextest::Target host_;
  GLint viewport_[4];

 private:
  int width_;
  int height_;
};

}  // namespace e2e
