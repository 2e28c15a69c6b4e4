// A host with two outputs, each rendered on its own thread with its own unshared GL
// context: one output replaces its instance again and again (create, a few frames,
// destroy), the other renders one instance for the whole run, and an interface
// thread sets, reads and displays the parameters of both all the while. Every call
// on a live instance must succeed and every frame leave its host's state intact.
//
// The suite runs it for a couple of seconds; VEX_STRESS_SECONDS makes it a stress run
// (scripts/stress). Built with ThreadSanitizer (scripts/tsan) it shows every unsafe
// access to what the instances share.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "host/EglContext.h"
#include "tests/e2e/ModuleFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double RunSeconds() {
  const char* text = std::getenv("VEX_STRESS_SECONDS");
  const double seconds = text ? std::strtod(text, nullptr) : 0.0;
  return seconds > 0.0 ? seconds : 2.0;
}

struct Counts {
  std::atomic<long> frames{0};
  std::atomic<long> instances{0};
  std::atomic<long> paramCalls{0};
  std::atomic<long> failures{0};
  std::atomic<long> hostStateLeaks{0};
};

class RenderThreadsTest : public e2e::ModuleFixture {
 protected:
  static constexpr int kW = 48;
  static constexpr int kH = 27;
  static constexpr int kMinRounds = 4;
  static constexpr int kMinFrames = 8;
  RenderThreadsTest() : e2e::ModuleFixture(kW, kH) {}

  // One output: its own context, host framebuffer and input, on the calling thread.
  struct Output {
    explicit Output(vexhost::EglContext* c) : context(c) {}
    vexhost::EglContext* context = nullptr;
    vextest::Target host;
    GLuint input = 0;

    void Open() {
      ASSERT_TRUE(context->MakeCurrent());
      ASSERT_TRUE(host.Create(kW, kH));
      input = vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.5f, 0.25f, 0.4f));
    }
    void Close() {
      glDeleteTextures(1, &input);
      host.Release();
      vexhost::EglContext::ReleaseCurrent();
    }
  };

  ffgl::FFInstanceID Create(Output& out) {
    glBindFramebuffer(GL_FRAMEBUFFER, out.host.fbo);
    glViewport(0, 0, kW, kH);
    std::string error;
    return loader_.Instantiate(ffgl::FFGLViewportStruct{0, 0, kW, kH}, &error);
  }

  // A frame as a host sends it: time, a changed value, then the frame itself.
  bool Frame(Output& out, ffgl::FFInstanceID id, int frame, Counts& counts) {
    loader_.SetTime(id, frame / 60.0);
    const float hue = static_cast<float>(frame % 10) / 10.0f;
    if (!loader_.SetParameter(id, hueIndex_, hue)) ++counts.failures;
    glBindFramebuffer(GL_FRAMEBUFFER, out.host.fbo);
    glViewport(0, 0, kW, kH);
    ffgl::FFGLTextureStruct record{kW, kH, kW, kH, out.input};
    ffgl::FFGLTextureStruct* records[1] = {&record};
    ffgl::ProcessOpenGLStruct process{1, records, out.host.fbo};
    const bool ok = loader_.CallPtr(ffgl::FF_PROCESS_OPENGL, &process, id).UIntValue == ffgl::FF_SUCCESS;
    const GLint viewport[4] = {0, 0, kW, kH};
    if (!vextest::CheckHostState(out.host.fbo, viewport).empty() || glGetError() != GL_NO_ERROR)
      ++counts.hostStateLeaks;
    ++counts.frames;
    return ok;
  }

  uint32_t hueIndex_ = 0;
};

TEST_F(RenderThreadsTest, TwoOutputsWithInstanceChurnAndParameterCalls) {
  hueIndex_ = ParamIndex("Hue");
  const uint32_t params = static_cast<uint32_t>(loader_.Info().params.size());
  const double seconds = RunSeconds();

  // Both contexts are made here, before any thread renders: making a context loads
  // the test's own GL entry points, which must not change under a running thread.
  vexhost::EglContext churnContext, steadyContext;
  std::string error;
  ASSERT_TRUE(churnContext.Create(&error)) << error;
  ASSERT_TRUE(steadyContext.Create(&error)) << error;
  vexhost::EglContext::ReleaseCurrent();

  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  Counts counts;
  std::atomic<bool> done{false};
  std::atomic<int> rounds{0};
  std::atomic<int> steadyFrames{0};
  // The run lasts its time, and at least a few instances and frames on a slow machine.
  auto running = [&] {
    return Clock::now() < deadline || rounds.load() < kMinRounds || steadyFrames.load() < kMinFrames;
  };
  std::atomic<ffgl::FFInstanceID> churning{nullptr};
  std::atomic<ffgl::FFInstanceID> steady{nullptr};

  // Output 1: a new instance every few frames.
  std::thread churnThread([&] {
    Output out(&churnContext);
    out.Open();
    for (int round = 0; running(); ++round, ++rounds) {
      ffgl::FFInstanceID id = Create(out);
      if (!id) {
        ++counts.failures;
        continue;
      }
      ++counts.instances;
      churning = id;
      // Debris and the scaled route in every other instance, so both kinds of
      // pooled and lazily built objects come and go.
      if (round % 2) {
        loader_.SetParameter(id, ParamIndex("Material"), 2.0f);
        loader_.SetParameter(id, ParamIndex("Render_Scale"), 3.0f);
      }
      for (int frame = 0; frame < 3; ++frame)
        if (!Frame(out, id, frame, counts)) ++counts.failures;
      churning = nullptr;
      glBindFramebuffer(GL_FRAMEBUFFER, out.host.fbo);
      if (!loader_.Deinstantiate(id)) ++counts.failures;
    }
    out.Close();
  });

  // Output 2: one instance all along.
  std::thread steadyThread([&] {
    Output out(&steadyContext);
    out.Open();
    ffgl::FFInstanceID id = Create(out);
    if (!id) {
      ++counts.failures;
      out.Close();
      return;
    }
    steady = id;
    for (int frame = 0; running(); ++frame, ++steadyFrames)
      if (!Frame(out, id, frame, counts)) ++counts.failures;
    steady = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, out.host.fbo);
    if (!loader_.Deinstantiate(id)) ++counts.failures;
    out.Close();
  });

  // The interface: every parameter of the steady instance, whose calls must all
  // succeed, and of whichever instance the other output has now, which may be gone
  // by the time the call arrives (then the call fails, and nothing else happens).
  std::thread interfaceThread([&] {
    for (uint32_t step = 0; !done.load(); ++step) {
      const uint32_t index = step % params;
      const float value = static_cast<float>(step % 2);
      if (ffgl::FFInstanceID id = steady.load()) {
        ffgl::SetParameterStruct set{index, {}};
        std::memcpy(&set.NewParameterValue.UIntValue, &value, sizeof value);
        const bool setOk = loader_.CallPtr(ffgl::FF_SET_PARAMETER, &set, id).UIntValue == ffgl::FF_SUCCESS;
        const bool getOk = loader_.CallInt(ffgl::FF_GET_PARAMETER, index, id).UIntValue != ffgl::FF_FAIL;
        const bool shown = loader_.CallInt(ffgl::FF_GET_PARAMETER_DISPLAY, index, id).PointerValue != nullptr;
        // Once the run is over the instance may end between the load and the calls;
        // it is cleared before it ends, so a failure then is no lost value.
        if (!(setOk && getOk && shown) && steady.load() == id) ++counts.failures;
        counts.paramCalls += 3;
      }
      if (ffgl::FFInstanceID id = churning.load()) {
        loader_.SetParameter(id, index, value);
        loader_.CallInt(ffgl::FF_GET_PARAMETER_DISPLAY, index, id);
        counts.paramCalls += 2;
      }
      // The global questions a host's browser asks meanwhile.
      loader_.CallInt(ffgl::FF_GET_NUM_PARAMETERS, 0, nullptr);
      loader_.CallInt(ffgl::FF_GET_PARAMETER_NAME, index, nullptr);
      std::this_thread::yield();  // an interface thread, not a busy loop that starves the outputs
    }
  });

  churnThread.join();
  steadyThread.join();
  done = true;
  interfaceThread.join();
  ASSERT_TRUE(vextest::EnsureGL());
  churnContext.Destroy();
  steadyContext.Destroy();
  ASSERT_TRUE(vextest::EnsureGL());

  std::printf(
      "render threads: %.0f s, %ld frames, %ld instances, %ld parameter calls, %ld failures, %ld host-state leaks\n",
      seconds, counts.frames.load(), counts.instances.load(), counts.paramCalls.load(), counts.failures.load(),
      counts.hostStateLeaks.load());
  EXPECT_GT(counts.frames.load(), 0);
  EXPECT_GT(counts.instances.load(), 1);
  EXPECT_EQ(counts.failures.load(), 0);
  EXPECT_EQ(counts.hostStateLeaks.load(), 0);
}

}  // namespace
