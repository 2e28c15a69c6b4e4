// The fixture effect driven through the dispatcher in a real GL context: creation,
// frames read back from the host's framebuffer, parameters, resize, the host
// behaviours seen in the wild, failures in set-up, and no GL state or object leaked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gl/GLLoader.h"
#include "gl/ProgramCache.h"
#include "tests/kit/FixtureEffect.h"
#include "tests/kit/KitCalls.h"
#include "tests/kit/LogRecorder.h"
#include "tests/support/GLTestContext.h"

using namespace ffgl;
using namespace kittest;

namespace {

class KitGL : public vextest::GLTest {
 protected:
  // Each test starts in Normal mode because the mode is shared across tests. The host target is
  // 256x128, and the input is a 64x32 texture filled with RGBA (128, 64, 0, 255).
  void SetUp() override {
    vextest::GLTest::SetUp();
    SetFixtureMode(FixtureMode::Normal);
    ASSERT_TRUE(host.Create(256, 128));
    std::vector<uint8_t> pixels(64 * 32 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = 128;
      pixels[i + 1] = 64;
      pixels[i + 2] = 0;
      pixels[i + 3] = 255;
    }
    input = vextest::MakeTextureRGBA8(64, 32, pixels);
    // BindHost runs last, so every test begins with the host framebuffer and viewport current.
    // That is the state each dispatcher call must restore.
    BindHost();
  }
  void TearDown() override {
    // Framebuffer 0 is bound before the host target is released, so no deleted framebuffer stays
    // current.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    host.Release();
    glDeleteTextures(1, &input);
  }

  // The host's side of a frame: its framebuffer bound and its viewport set.
  void BindHost() {
    glBindFramebuffer(GL_FRAMEBUFFER, host.fbo);
    glViewport(hostViewport[0], hostViewport[1], hostViewport[2], hostViewport[3]);
  }
  void ExpectHostStateBack(const char* after) {
    // CheckHostState returns "" when the framebuffer and viewport match what BindHost set. Any
    // text it returns names the difference, and it is tagged with the call that caused it.
    EXPECT_EQ(vextest::CheckHostState(host.fbo, hostViewport), "") << "after " << after;
  }
  void* Instantiate(uint32_t width = 256, uint32_t height = 128) {
    FFGLViewportStruct viewport{0, 0, width, height};
    FFMixed r = CallPtr(FF_INSTANTIATE_GL, &viewport);
    ExpectHostStateBack("instantiate");
    // A failed instantiation comes back as the FF_FAIL pointer marker. It is mapped to nullptr, so
    // tests check a single value.
    return IsFailPointer(r) ? nullptr : r.PointerValue;
  }
  uint32_t Process(void* instance, bool withInput = true, uint32_t hostFbo = ~0u) {
    // The width equals the hardware width and the height equals the hardware height, both 64x32,
    // the size of the input texture.
    FFGLTextureStruct texture{64, 32, 64, 32, input};
    FFGLTextureStruct* inputs[1] = {&texture};
    ProcessOpenGLStruct record{withInput ? 1u : 0u, withInput ? inputs : nullptr,
                               hostFbo == ~0u ? host.fbo : hostFbo};
    uint32_t r = CallPtr(FF_PROCESS_OPENGL, &record, instance).UIntValue;
    ExpectHostStateBack("process");
    return r;
  }
  std::vector<float> Pixel(int x, int y) {
    auto data = host.ReadRGBA8();
    // The whole target is read back on each call, and pixel (x, y) sits at byte (y * width + x) *
    // 4. For example, (10, 10) at width 256 is byte 10280. Each channel is scaled to the range
    // 0..1.
    size_t i = (static_cast<size_t>(y) * host.width + x) * 4;
    return {data[i] / 255.0f, data[i + 1] / 255.0f, data[i + 2] / 255.0f, data[i + 3] / 255.0f};
  }
  void ClearHost(float v) {
    glClearColor(v, v, v, v);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear colour goes back to 0, so later clears are not tinted by v.
    glClearColor(0, 0, 0, 0);
  }

  vextest::Target host;
  GLuint input = 0;
  GLint hostViewport[4] = {0, 0, 256, 128};
};

// This allows one and a half 8-bit steps, because the float output is rounded when stored as
// RGBA8.
constexpr float kTol = 1.5f / 255.0f;

}  // namespace

TEST_F(KitGL, DrawsTheKnownPictureWithDefaultsAndSetValues) {
  void* instance = Instantiate();
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(Process(instance), FF_SUCCESS);
  auto p = Pixel(10, 10);
  EXPECT_NEAR(p[0], 128 / 255.0f, kTol);  // Gain 1
  EXPECT_NEAR(p[1], 64 / 255.0f, kTol);
  EXPECT_NEAR(p[2], 0.5f, kTol);          // Pick default 2 -> 0.5
  EXPECT_NEAR(p[3], 0.25f, kTol);         // resolution.x 256 / 1024

  SetParameterStruct set{0, {}};
  // Values travel as float bits in UIntValue. Gain 1.5 turns red 128 into 192, which is 192/255.
  set.NewParameterValue.UIntValue = FloatBits(1.5f);
  EXPECT_EQ(CallPtr(FF_SET_PARAMETER, &set, instance).UIntValue, FF_SUCCESS);
  EXPECT_FLOAT_EQ(AsFloat(Call(FF_GET_PARAMETER, 0, instance)), 1.5f);
  // The display text is the value written with six decimals.
  EXPECT_STREQ(static_cast<const char*>(CallRaw(FF_GET_PARAMETER_DISPLAY, 0, instance).PointerValue), "1.500000");
  set = {1, {}};
  // Pick 1.0 selects "Mid". The shader writes Pick * 0.25, so blue becomes 0.25.
  set.NewParameterValue.UIntValue = FloatBits(1.0f);
  EXPECT_EQ(CallPtr(FF_SET_PARAMETER, &set, instance).UIntValue, FF_SUCCESS);
  ASSERT_EQ(Process(instance), FF_SUCCESS);
  // The input is a single colour, so any pixel inside the target must show the same values.
  p = Pixel(200, 100);
  EXPECT_NEAR(p[0], 1.5f * 128 / 255.0f, kTol);
  EXPECT_NEAR(p[2], 0.25f, kTol);

  // Values that are not numbers are refused and the last good value stays.
  for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    set = {0, {}};
    set.NewParameterValue.UIntValue = FloatBits(bad);
    // Each non-number must be refused, and a read-back must still give the last good value, 1.5.
    EXPECT_EQ(CallPtr(FF_SET_PARAMETER, &set, instance).UIntValue, FF_FAIL);
    EXPECT_FLOAT_EQ(AsFloat(Call(FF_GET_PARAMETER, 0, instance)), 1.5f);
  }

  // Out-of-range indexes on a real instance.
  set = {2, {}};
  EXPECT_EQ(CallPtr(FF_SET_PARAMETER, &set, instance).UIntValue, FF_FAIL);
  EXPECT_EQ(Call(FF_GET_PARAMETER, 2, instance), FF_FAIL);
  EXPECT_EQ(CallRaw(FF_GET_PARAMETER_DISPLAY, 7, instance).PointerValue, nullptr);
  // Input index 0 reports status 1, and index 1 fails.
  EXPECT_EQ(Call(FF_GET_IN_PARAMETER_STATUS, 0, instance), 1u);
  EXPECT_EQ(Call(FF_GET_IN_PARAMETER_STATUS, 1, instance), FF_FAIL);

  EXPECT_EQ(Call(FF_DEINSTANTIATE_GL, 0, instance), FF_SUCCESS);
  // De-instantiation must also leave the host's framebuffer and viewport as they were.
  ExpectHostStateBack("de-instantiate");
  // The id is gone: a second de-instantiate is refused, not a double free.
  EXPECT_EQ(Call(FF_DEINSTANTIATE_GL, 0, instance), FF_FAIL);
}

TEST_F(KitGL, DisplayNamesArePerInstanceAndCopiedWithoutTerminator) {
  void* instance = Instantiate();
  ASSERT_NE(instance, nullptr);
  char buffer[32];
  std::fill(std::begin(buffer), std::end(buffer), '\0');
  // maxToWrite is 31, one less than the buffer, so the zero in the last byte keeps EXPECT_STREQ in
  // bounds even though the name is copied without a terminator.
  GetStringStruct request{0, buffer, 31};
  EXPECT_EQ(CallPtr(FF_GET_PARAMETER_DISPLAY_NAME, &request, instance).UIntValue, FF_SUCCESS);
  EXPECT_STREQ(buffer, "Gain Amount");
  // A short buffer gets a prefix and no terminator written past it.
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  // With a limit of 4, only "Gain" is written. The fifth byte still holds 'x', which shows nothing
  // landed past the limit.
  request.maxToWrite = 4;
  EXPECT_EQ(CallPtr(FF_GET_PARAMETER_DISPLAY_NAME, &request, instance).UIntValue, FF_SUCCESS);
  EXPECT_EQ(std::string(buffer, 5), "Gainx");
  // No display name set: nothing written, which the host reads as "use the name".
  std::fill(std::begin(buffer), std::end(buffer), '\0');
  request = {1, buffer, 31};
  EXPECT_EQ(CallPtr(FF_GET_PARAMETER_DISPLAY_NAME, &request, instance).UIntValue, FF_SUCCESS);
  EXPECT_STREQ(buffer, "");
  // Index 9 is past both parameters, so the request fails.
  request = {9, buffer, 31};
  EXPECT_EQ(CallPtr(FF_GET_PARAMETER_DISPLAY_NAME, &request, instance).UIntValue, FF_FAIL);
  // Names set at construction raise no change notice.
  GetParamEventsStruct events{0, nullptr};
  // The event count must be 0, even though the record has no array to fill.
  EXPECT_EQ(CallPtr(FF_GET_PARAMETER_EVENTS, &events, instance).UIntValue, FF_SUCCESS);
  EXPECT_EQ(events.numEvents, 0u);
  Call(FF_DEINSTANTIATE_GL, 0, instance);
}

TEST_F(KitGL, ResizeReachesTheNextFramesResolution) {
  void* instance = Instantiate();
  ASSERT_NE(instance, nullptr);
  // Width 512 makes resolution.x / 1024 equal 0.5 in alpha. The null resize record must fail
  // without undoing the earlier resize.
  FFGLViewportStruct bigger{0, 0, 512, 128};
  EXPECT_EQ(CallPtr(FF_RESIZE, &bigger, instance).UIntValue, FF_SUCCESS);
  EXPECT_EQ(CallPtr(FF_RESIZE, nullptr, instance).UIntValue, FF_FAIL);
  ASSERT_EQ(Process(instance), FF_SUCCESS);
  EXPECT_NEAR(Pixel(5, 5)[3], 0.5f, kTol);
  Call(FF_DEINSTANTIATE_GL, 0, instance);
}

TEST_F(KitGL, FrameWithoutInputFailsLeavesTheHostPictureAndCanBeRetried) {
  void* instance = Instantiate();
  ASSERT_NE(instance, nullptr);
  // The host is cleared to 0.2 first, so the check can see that the failed frame drew nothing over
  // the host picture.
  ClearHost(0.2f);
  EXPECT_EQ(Process(instance, /*withInput=*/false), FF_FAIL);
  EXPECT_NEAR(Pixel(3, 3)[0], 0.2f, kTol);
  // A null entry in the input array fails the same way.
  FFGLTextureStruct* nullInput[1] = {nullptr};
  ProcessOpenGLStruct record{1, nullInput, host.fbo};
  EXPECT_EQ(CallPtr(FF_PROCESS_OPENGL, &record, instance).UIntValue, FF_FAIL);
  ExpectHostStateBack("null input");
  // A host that retries the failed frame with framebuffer 0, then renders normally.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  FFGLTextureStruct none{0, 0, 0, 0, 0};
  FFGLTextureStruct* inputs[1] = {&none};
  ProcessOpenGLStruct retry{0, inputs, 0};
  EXPECT_EQ(CallPtr(FF_PROCESS_OPENGL, &retry, instance).UIntValue, FF_FAIL);
  BindHost();
  EXPECT_EQ(Process(instance), FF_SUCCESS);
  EXPECT_NEAR(Pixel(3, 3)[0], 128 / 255.0f, kTol);
  Call(FF_DEINSTANTIATE_GL, 0, instance);
}

TEST_F(KitGL, InstantiateBeforeInitialiseAndInitialiseWithAnInstanceArgument) {
  void* instance = Instantiate();
  ASSERT_NE(instance, nullptr);
  FFGLViewportStruct viewport{0, 0, 256, 128};
  // Initialise arrives after instantiation and carries the instance as its argument. It must
  // succeed, and the instance must still draw.
  EXPECT_EQ(CallPtr(FF_INITIALISE_V2, &viewport, instance).UIntValue, FF_SUCCESS);
  EXPECT_EQ(Process(instance), FF_SUCCESS);
  Call(FF_DEINSTANTIATE_GL, 0, instance);
}

TEST_F(KitGL, DeinitialiseBeforeDeinstantiateKeepsTheInstanceWorking) {
  void* instance = Instantiate();
  ASSERT_NE(instance, nullptr);
  // Deinitialising must not touch a real instance: it still draws and keeps Gain's default of 1.
  // After de-instantiation, no live instance remains.
  EXPECT_EQ(Call(FF_DEINITIALISE), FF_SUCCESS);
  EXPECT_EQ(Process(instance), FF_SUCCESS);
  EXPECT_FLOAT_EQ(AsFloat(Call(FF_GET_PARAMETER, 0, instance)), 1.0f);
  EXPECT_EQ(Call(FF_DEINSTANTIATE_GL, 0, instance), FF_SUCCESS);
  EXPECT_EQ(ffglkit::LiveInstanceCount(), 0);
}

TEST_F(KitGL, TimingCallsAreAccepted) {
  void* instance = Instantiate();
  ASSERT_NE(instance, nullptr);
  double seconds = 12.5;
  EXPECT_EQ(CallPtr(FF_SET_TIME, &seconds, instance).UIntValue, FF_SUCCESS);
  SetBeatinfoStruct beat{128.0f, 0.25f};
  EXPECT_EQ(CallPtr(FF_SET_BEATINFO, &beat, instance).UIntValue, FF_SUCCESS);
  SetHostinfoStruct hostInfo{"test host", "1.0"};
  EXPECT_EQ(CallPtr(FF_SET_HOSTINFO, &hostInfo, instance).UIntValue, FF_SUCCESS);
  EXPECT_EQ(Call(FF_SET_SAMPLERATE, 48000, instance), FF_SUCCESS);
  EXPECT_EQ(Call(FF_CONNECT, 0, instance), FF_SUCCESS);
  EXPECT_EQ(Process(instance), FF_SUCCESS);
  EXPECT_EQ(Call(FF_DISCONNECT, 0, instance), FF_SUCCESS);
  Call(FF_DEINSTANTIATE_GL, 0, instance);
}

TEST_F(KitGL, GLIsLoadedOnceAndInstancesShareTheirProgram) {
  // Objects are counted before the three instances are created. Two sizes still load GL once and
  // use one cached program. Once all three are gone, the cache is empty and the object count
  // matches the count taken before.
  auto before = vextest::CountLiveObjects();
  void* a = Instantiate();
  void* b = Instantiate();
  void* c = Instantiate(64, 64);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(ffglkit::GLLoadCount(), 1);
  EXPECT_EQ(ffglkit::LiveInstanceCount(), 3);
  EXPECT_EQ(ffglkit::ProgramCache::Size(), 1u);
  EXPECT_EQ(Process(a), FF_SUCCESS);
  EXPECT_EQ(Process(c), FF_SUCCESS);
  for (void* i : {a, b, c}) EXPECT_EQ(Call(FF_DEINSTANTIATE_GL, 0, i), FF_SUCCESS);
  EXPECT_EQ(ffglkit::ProgramCache::Size(), 0u);
  EXPECT_EQ(vextest::CountLiveObjects(), before);
}

// A host that shows no console learns why the effect stays empty: its log callback
// receives the failure, naming the program, with the compiler's own words.
TEST_F(KitGL, ShaderThatDoesNotCompileFailsInstantiationAndTellsTheHostWhy) {
  // In BrokenShader mode, the constructor gives the effect a fragment source that cannot compile.
  SetFixtureMode(FixtureMode::BrokenShader);
  auto before = vextest::CountLiveObjects();
  LogRecorder hostLog;
  // Stderr is captured so the test can check that the same message reaches it as well as the host
  // log.
  testing::internal::CaptureStderr();
  void* instance = Instantiate();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(instance, nullptr);
  ASSERT_EQ(hostLog.messages().size(), 1u);
  const std::string& message = hostLog.messages()[0];
  // The message must begin with the full registered name, not the 16-character cut, then the
  // program "main". The compiler's log, containing "error", must follow.
  const std::string head = "Kit Fixture Long Name: program \"main\": the fragment shader does not compile:\n";
  EXPECT_EQ(message.rfind(head, 0), 0u) << message;
  EXPECT_NE(message.find("error"), std::string::npos) << "the compiler's log follows: " << message;
  EXPECT_NE(err.find(message), std::string::npos) << err;
  EXPECT_EQ(ffglkit::LiveInstanceCount(), 0);
  // The failed instantiation must leave no instance and no GL object behind.
  EXPECT_EQ(vextest::CountLiveObjects(), before);
}

TEST_F(KitGL, FailingInitTearsDownThroughClean) {
  SetFixtureMode(FixtureMode::FailingInit);
  auto before = vextest::CountLiveObjects();
  // The Clean count is read first, so only this instantiation's Clean is counted.
  int cleans = FixtureCleanCalls();
  EXPECT_EQ(Instantiate(), nullptr);
  EXPECT_EQ(FixtureCleanCalls(), cleans + 1);
  EXPECT_EQ(ffglkit::LiveInstanceCount(), 0);
  EXPECT_EQ(vextest::CountLiveObjects(), before);
}

TEST_F(KitGL, StandardUniformsCarryTheFrameCounterBeatAndClock) {
  // Clock mode writes frame / 255, bpm / 255, phase, and 1 in alpha when time > 0 and deltaTime >=
  // 0. The second frame after beat info of 200 and 0.75 reads 2/255, 200/255 and 0.75.
  SetFixtureMode(FixtureMode::Clock);
  void* instance = Instantiate();
  ASSERT_NE(instance, nullptr);
  // Before any beat info: tempo 120 and phase 0; the first frame is frame 1.
  ASSERT_EQ(Process(instance), FF_SUCCESS);
  auto p = Pixel(1, 1);
  EXPECT_NEAR(p[0], 1 / 255.0f, kTol);
  EXPECT_NEAR(p[1], 120 / 255.0f, kTol);
  EXPECT_NEAR(p[2], 0.0f, kTol);
  EXPECT_NEAR(p[3], 1.0f, kTol);
  SetBeatinfoStruct beat{200.0f, 0.75f};
  ASSERT_EQ(CallPtr(FF_SET_BEATINFO, &beat, instance).UIntValue, FF_SUCCESS);
  ASSERT_EQ(Process(instance), FF_SUCCESS);
  p = Pixel(1, 1);
  EXPECT_NEAR(p[0], 2 / 255.0f, kTol);
  EXPECT_NEAR(p[1], 200 / 255.0f, kTol);
  EXPECT_NEAR(p[2], 0.75f, kTol);
  Call(FF_DEINSTANTIATE_GL, 0, instance);
}
