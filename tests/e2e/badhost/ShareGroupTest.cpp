// Hosts with several contexts: a loading context and a render context that share
// their objects, output windows that close, and a new context that gets an old one's
// handle back. An instance renders in any context of its share group and in no other;
// de-instantiated from anywhere, it leaves nothing behind in any context that lives
// on; and nothing a destroyed context left can reach the objects of a new context
// that happens to get its handle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/EglContext.h"
#include "tests/e2e/HostObjects.h"
#include "tests/e2e/ModuleFixture.h"

namespace {

// Pictures of separate instances are compared, so their animation follows the host's clock.
const bool kDemoClock = (setenv("FX_DEMO_CLOCK", "1", 1), true);

using namespace ffgl;

class ShareGroupTest : public e2e::ModuleFixture {
 protected:
  static constexpr int kW = 64;
  static constexpr int kH = 36;
  static constexpr int kFrames = 6;
  ShareGroupTest() : e2e::ModuleFixture(kW, kH) {}

  void SetUp() override {
    e2e::ModuleFixture::SetUp();
    if (HasFatalFailure()) return;
    for (int f = 0; f < kFrames; ++f)
      inputs_.push_back(vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.3f + 0.08f * f, 0.2f, 0.38f)));
  }
  void TearDown() override {
    ASSERT_TRUE(vextest::EnsureGL());
    glDeleteTextures(static_cast<GLsizei>(inputs_.size()), inputs_.data());
    e2e::ModuleFixture::TearDown();
  }

  // A context of the host's, made current with its own framebuffer bound; sharing
  // the test's context when asked.
  struct HostContext {
    vexhost::EglContext context;
    vextest::Target host;
    bool Open(bool shareWithTest) {
      std::string error;
      if (!context.Create(&error, shareWithTest ? &vextest::SharedEglContext() : nullptr)) return false;
      return host.Create(kW, kH);
    }
    void Bind() {
      context.MakeCurrent();
      glBindFramebuffer(GL_FRAMEBUFFER, host.fbo);
      glViewport(0, 0, kW, kH);
    }
    void Close() {
      context.MakeCurrent();
      host.Release();
      context.Destroy();
    }
  };

  // Frame f of the moving figure into whatever host framebuffer is bound.
  bool Frame(FFInstanceID id, int f, GLuint hostFbo) {
    loader_.SetTime(id, f / 30.0);
    FFGLTextureStruct record{kW, kH, kW, kH, inputs_[static_cast<size_t>(f)]};
    FFGLTextureStruct* records[1] = {&record};
    ProcessOpenGLStruct process{1, records, hostFbo};
    return loader_.CallPtr(FF_PROCESS_OPENGL, &process, id).UIntValue == FF_SUCCESS;
  }

  static std::vector<uint8_t> Read(GLuint fbo) {
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  }

  static int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int largest = a.size() == b.size() ? 0 : 255;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
  }

  // What a share group shares, in the current context: textures, programs, buffers and
  // samplers. The plugin keeps one sampler of its own per group it works in (the probe
  // by which it knows the group), so samplers may differ by that one.
  struct Shared {
    vextest::GLObjectCounts counts;
    int samplers = 0;
    std::string Differs(const Shared& before) const {
      std::string d;
      if (counts.textures != before.counts.textures) d += "textures " + Change(before.counts.textures, counts.textures);
      if (counts.programs != before.counts.programs) d += "programs " + Change(before.counts.programs, counts.programs);
      if (counts.buffers != before.counts.buffers) d += "buffers " + Change(before.counts.buffers, counts.buffers);
      if (samplers > before.samplers + 1) d += "samplers " + Change(before.samplers, samplers);
      return d;
    }
    static std::string Change(int a, int b) { return std::to_string(a) + " -> " + std::to_string(b) + "; "; }
  };
  static Shared SharedObjects() {
    Shared s;
    s.counts = vextest::CountLiveObjects();
    for (GLuint n = 1; n < 4096; ++n) s.samplers += glIsSampler(n) ? 1 : 0;
    return s;
  }

  std::vector<GLuint> inputs_;
};

// A host that makes its instances on a loading context and renders them on its render
// context (or moves a layer between two outputs of one group) sees the same frames as
// one that does everything on one context: the histories carry on across contexts.
TEST_F(ShareGroupTest, AnInstanceRendersInEveryContextOfItsShareGroup) {
  const std::vector<std::pair<const char*, float>> look = {
      {"Mode", 2.0f}, {"Motion_Mode", 1.0f}, {"Material", 2.0f}, {"Debris", 1.0f}};
  // Where each frame is rendered: the test's (loading) context, or the render context.
  const bool inRenderContext[kFrames] = {false, true, true, false, true, true};

  std::vector<std::vector<uint8_t>> reference;
  Instantiate();
  for (const auto& [name, value] : look) SetParam(name, value);
  for (int f = 0; f < kFrames; ++f) {
    BindHost();
    ASSERT_TRUE(Frame(instance_, f, host_.fbo));
    reference.push_back(Read(host_.fbo));
  }
  Deinstantiate();

  HostContext render;
  ASSERT_TRUE(render.Open(/*shareWithTest=*/true));
  ASSERT_TRUE(vextest::EnsureGL());
  const Shared shared = SharedObjects();
  const vextest::GLObjectCounts home = vextest::CountLiveObjects();
  Instantiate();
  for (const auto& [name, value] : look) SetParam(name, value);
  for (int f = 0; f < kFrames; ++f) {
    GLuint fbo = host_.fbo;
    if (inRenderContext[f]) {
      render.Bind();
      fbo = render.host.fbo;
    } else {
      ASSERT_TRUE(vextest::EnsureGL());
      BindHost();
    }
    EXPECT_TRUE(Frame(instance_, f, fbo)) << "frame " << f;
    const GLint vp[4] = {0, 0, kW, kH};
    EXPECT_EQ(vextest::CheckHostState(fbo, vp), "") << "frame " << f;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << f;
    EXPECT_LE(LargestDifference(Read(fbo), reference[static_cast<size_t>(f)]), 1) << "frame " << f;
  }
  // Released from the render context, then the loading context's next call deletes
  // the framebuffers the instance made there.
  render.Bind();
  EXPECT_TRUE(loader_.Deinstantiate(instance_));
  instance_ = nullptr;
  EXPECT_EQ(SharedObjects().Differs(shared), "") << "the instance's objects stay alive in the group";
  ASSERT_TRUE(vextest::EnsureGL());
  Instantiate();
  Deinstantiate();
  EXPECT_EQ(vextest::CountLiveObjects().framebuffers, home.framebuffers)
      << "the loading context's framebuffers stayed behind";
  render.Close();
}

// An output window closes after its layer was removed from another window of the
// same group: nothing of the instance may stay alive in the context that lives on.
TEST_F(ShareGroupTest, RemovedFromAnotherContextOfItsGroupThenItsOwnIsDestroyedNothingStays) {
  HostContext output, other;
  std::string error;
  ASSERT_TRUE(output.context.Create(&error)) << error;
  ASSERT_TRUE(other.context.Create(&error, &output.context)) << error;
  const Shared before = SharedObjects();  // in `other`, current now
  Shared afterFirstRound;
  ASSERT_TRUE(other.host.Create(kW, kH));
  output.context.MakeCurrent();
  ASSERT_TRUE(output.host.Create(kW, kH));
  // The inputs live in the test's context; the output's group needs its own.
  const GLuint input = vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.5f, 0.2f, 0.38f));

  for (int round = 0; round < 3; ++round) {
    output.Bind();
    std::string why;
    FFInstanceID id = loader_.Instantiate({0, 0, kW, kH}, &why);
    ASSERT_NE(id, nullptr) << why;
    EXPECT_TRUE(loader_.SetParameter(id, ParamIndex("Material"), 2.0f));
    for (int f = 0; f < 3; ++f) {
      FFGLTextureStruct record{kW, kH, kW, kH, input};
      FFGLTextureStruct* records[1] = {&record};
      ProcessOpenGLStruct process{1, records, output.host.fbo};
      EXPECT_EQ(loader_.CallPtr(FF_PROCESS_OPENGL, &process, id).UIntValue, FF_SUCCESS);
    }
    other.Bind();
    EXPECT_TRUE(loader_.Deinstantiate(id));
    if (round == 0) afterFirstRound = SharedObjects();
    if (round == 2) {
      EXPECT_EQ(SharedObjects().Differs(afterFirstRound), "") << "every round leaves more behind";
    }
  }
  // The output window closes; the other one carries on.
  output.context.MakeCurrent();
  glDeleteTextures(1, &input);
  output.host.Release();
  output.context.Destroy();
  other.Bind();
  other.host.Release();
  EXPECT_EQ(SharedObjects().Differs(before), "") << "the removed instances stay alive in the group";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  other.context.Destroy();
  ASSERT_TRUE(vextest::EnsureGL());
}

// A destroyed context's handle comes back for a new, unrelated context (Windows hands
// out small HGLRC values again and again). What the old context left (an instance
// removed from elsewhere, cached programs) must not reach the new one's objects.
TEST_F(ShareGroupTest, ANewContextWithAnOldHandleGetsNothingOfTheOld) {
  // An instance made in `old`, its programs in the cache, removed from another
  // context: its names wait for `old`, which is then destroyed.
  auto old = std::make_unique<HostContext>();
  ASSERT_TRUE(old->Open(false));
  old->Bind();
  const GLuint oldInput = vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.5f, 0.2f, 0.38f));
  std::string why;
  FFInstanceID gone = loader_.Instantiate({0, 0, kW, kH}, &why);
  ASSERT_NE(gone, nullptr) << why;
  FFInstanceID kept = loader_.Instantiate({0, 0, kW, kH}, &why);  // keeps old's programs in the cache
  ASSERT_NE(kept, nullptr) << why;
  {
    FFGLTextureStruct record{kW, kH, kW, kH, oldInput};
    FFGLTextureStruct* records[1] = {&record};
    ProcessOpenGLStruct process{1, records, old->host.fbo};
    EXPECT_EQ(loader_.CallPtr(FF_PROCESS_OPENGL, &process, gone).UIntValue, FF_SUCCESS);
  }
  void* const handle = old->context.Handle();
  ASSERT_TRUE(vextest::EnsureGL());
  BindHost();
  EXPECT_TRUE(loader_.Deinstantiate(gone));
  old->context.MakeCurrent();
  glDeleteTextures(1, &oldInput);
  old->host.Release();
  old->context.Destroy();

  // New contexts until one has the old handle (the driver's allocator hands the old
  // one's memory out again within a few contexts).
  std::unique_ptr<HostContext> reused;
  for (int i = 0; i < 64 && !reused; ++i) {
    auto candidate = std::make_unique<HostContext>();
    std::string error;
    ASSERT_TRUE(candidate->context.Create(&error)) << error;
    if (candidate->context.Handle() == handle) {
      ASSERT_TRUE(candidate->host.Create(kW, kH));
      reused = std::move(candidate);
    } else {
      candidate->context.Destroy();
    }
  }
  if (!reused) {
    ASSERT_TRUE(vextest::EnsureGL());
    // The instance left behind goes back first: a Debug build checks at unload that
    // every GL owner was released.
    EXPECT_TRUE(loader_.Deinstantiate(kept));
    GTEST_SKIP() << "the driver never handed the old handle out again";
  }
  // The new context's own objects, under the names the old context's objects had.
  reused->Bind();
  e2e::HostObjects objects;
  objects.Make(60);
  const GLuint input = vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.5f, 0.2f, 0.38f));

  // A frame of a new instance there: it neither deletes the host's objects nor takes
  // one of them for its own (a cached program of the old context, say).
  reused->Bind();
  FFInstanceID fresh = loader_.Instantiate({0, 0, kW, kH}, &why);
  ASSERT_NE(fresh, nullptr) << why;
  std::vector<uint8_t> picture;
  {
    FFGLTextureStruct record{kW, kH, kW, kH, input};
    FFGLTextureStruct* records[1] = {&record};
    ProcessOpenGLStruct process{1, records, reused->host.fbo};
    EXPECT_EQ(loader_.CallPtr(FF_PROCESS_OPENGL, &process, fresh).UIntValue, FF_SUCCESS);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    picture = Read(reused->host.fbo);
  }
  EXPECT_EQ(objects.Missing(), "") << "the old context's leftovers deleted the new one's objects";
  // The instance the old context kept cannot render here: that is another group now.
  {
    FFGLTextureStruct record{kW, kH, kW, kH, input};
    FFGLTextureStruct* records[1] = {&record};
    ProcessOpenGLStruct process{1, records, reused->host.fbo};
    EXPECT_EQ(loader_.CallPtr(FF_PROCESS_OPENGL, &process, kept).UIntValue, FF_FAIL);
  }
  reused->Bind();
  EXPECT_TRUE(loader_.Deinstantiate(fresh));
  EXPECT_TRUE(loader_.Deinstantiate(kept));
  EXPECT_EQ(objects.Missing(), "") << "the old context's leftovers deleted the new one's objects";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The same frame in a context that never had another's handle.
  ASSERT_TRUE(vextest::EnsureGL());
  Instantiate();
  BindHost();
  {
    FFGLTextureStruct record{kW, kH, kW, kH, inputs_[0]};
    ASSERT_TRUE(inputs_.size() > 0);
    const std::vector<uint8_t> pixels = e2e::KeyedEllipse(kW, kH, 0.5f, 0.2f, 0.38f);
    glBindTexture(GL_TEXTURE_2D, inputs_[0]);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    FFGLTextureStruct* records[1] = {&record};
    ProcessOpenGLStruct process{1, records, host_.fbo};
    EXPECT_EQ(loader_.CallPtr(FF_PROCESS_OPENGL, &process, instance_).UIntValue, FF_SUCCESS);
  }
  EXPECT_LE(LargestDifference(Read(host_.fbo), picture), 1) << "the new context drew with something not its own";
  Deinstantiate();

  reused->Bind();
  objects.Release();
  glDeleteTextures(1, &input);
  reused->Close();
  ASSERT_TRUE(vextest::EnsureGL());
}

}  // namespace
