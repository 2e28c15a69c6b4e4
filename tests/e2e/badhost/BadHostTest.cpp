// What a careless or hostile host can do, one row each: null records, missing and
// broken inputs, absurd and tall viewports, records that claim huge sizes, unknown
// codes and indexes, NaN and infinities, calls in the wrong order and calls from a
// context that does not own the instance. Each row states what the call returns;
// after each the host's context must be as the host left it, with no GL error
// pending, and every object the host owns (in either context) must still be alive.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "host/EglContext.h"
#include "tests/e2e/HostObjects.h"
#include "tests/e2e/ModuleFixture.h"

namespace {

using namespace ffgl;

// What a call gave back, in the terms of its code.
enum class Answer { kSuccess, kFail, kNullPointer, kFailPointer, kOther };

const char* Name(Answer a) {
  switch (a) {
    case Answer::kSuccess: return "success";
    case Answer::kFail: return "failure";
    case Answer::kNullPointer: return "null pointer";
    case Answer::kFailPointer: return "failure pointer";
    default: return "something else";
  }
}

Answer AsCode(FFMixed m) {
  if (m.UIntValue == FF_SUCCESS) return Answer::kSuccess;
  if (m.UIntValue == FF_FAIL) return Answer::kFail;
  return Answer::kOther;
}

Answer AsPointer(FFMixed m) {
  if (m.PointerValue == nullptr) return Answer::kNullPointer;
  if (reinterpret_cast<uintptr_t>(m.PointerValue) == 0xFFFFFFFFu) return Answer::kFailPointer;
  return Answer::kOther;
}

FFMixed FloatBitsArg(float f) {
  FFMixed m;
  m.PointerValue = nullptr;
  std::memcpy(&m.UIntValue, &f, sizeof f);
  return m;
}

class BadHostTest : public e2e::ModuleFixture {
 protected:
  // The host framebuffer, the input texture and the default instance viewport all share this 64x36
  // size, so a frame maps the input one-to-one.
  static constexpr int kW = 64;
  static constexpr int kH = 36;
  BadHostTest() : e2e::ModuleFixture(kW, kH) {}

  // The module fixture is set up first and its fatal failure ends SetUp early. The foreign context
  // is entered once so its framebuffer and viewport are in place for every later check, and then
  // the host's own context is made current again, where each row starts.
  void SetUp() override {
    e2e::ModuleFixture::SetUp();
    if (HasFatalFailure()) return;
    // Made while the host's own context is current, so this name means this texture only in that
    // context.
    input_ = vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.5f, 0.25f, 0.4f));
    // Image and hardware sizes both equal the texture's real size, so this record is the one every
    // bad record is measured against.
    record_ = {kW, kH, kW, kH, input_};
    // Forty live objects of the host's own; after each row Missing() must name none of them.
    objects_.Make(40);
    // A second context of the host's, sharing nothing: its names mean other objects.
    std::string error;
    ASSERT_TRUE(foreign_.Create(&error)) << error;
    foreignHost_.Create(kW, kH);
    foreignObjects_.Make(40);
    ForeignContext();  // the foreign host's framebuffer and viewport, for every later check
    OwnContext();
  }

  // The foreign context is made current before its objects are released, so their names are freed
  // where they were made. It is destroyed before the host's own context is re-entered to free its
  // objects and the input, and the module fixture tears down last.
  void TearDown() override {
    foreign_.MakeCurrent();
    foreignObjects_.Release();
    foreignHost_.Release();
    foreign_.Destroy();
    OwnContext();
    objects_.Release();
    glDeleteTextures(1, &input_);
    e2e::ModuleFixture::TearDown();
  }

  // An ASSERT inside a helper only leaves the helper, so a caller keeps running after a failed
  // switch; the failure is still recorded for the test.
  void OwnContext() { ASSERT_TRUE(vextest::EnsureGL()); }
  // Rebinds the foreign framebuffer and viewport on every entry, so a check there always compares
  // against the same host state, whatever a row did in that context before.
  void ForeignContext() {
    ASSERT_TRUE(foreign_.MakeCurrent());
    glBindFramebuffer(GL_FRAMEBUFFER, foreignHost_.fbo);
    glViewport(0, 0, kW, kH);
  }

  // A failed instantiation is recorded with the loader's error text, but the null id is still
  // returned; Drop then ignores it, so a row goes on rather than crashing.
  FFInstanceID Make(uint32_t width, uint32_t height) {
    BindHost();
    std::string error;
    const FFGLViewportStruct vp{0, 0, width, height};
    FFInstanceID id = loader_.Instantiate(vp, &error);
    EXPECT_NE(id, nullptr) << error;
    return id;
  }

  // Null-safe, so rows can drop whatever Make gave back without checking it first.
  void Drop(FFInstanceID id) {
    if (!id) return;
    BindHost();
    EXPECT_TRUE(loader_.Deinstantiate(id));
  }

  // One frame into the host's framebuffer (whichever context is current has it bound).
  FFMixed Frame(FFInstanceID id, FFGLTextureStruct* input, uint32_t count = 1) {
    // A null input passes a null array, which differs from an array whose one entry is null.
    // `count` may disagree with the single-entry array, which is how the zero-inputs row is built.
    FFGLTextureStruct* records[1] = {input};
    ProcessOpenGLStruct process{count, input ? records : nullptr, host_.fbo};
    return loader_.CallPtr(FF_PROCESS_OPENGL, &process, id);
  }

  void SetParamOf(FFInstanceID id, const char* name, float value) {
    EXPECT_TRUE(loader_.SetParameter(id, ParamIndex(name), value)) << name;
  }

  // Binds the host's framebuffer first, so a frame never depends on what a row or an earlier call
  // left bound.
  FFMixed BoundFrame(FFInstanceID id, FFGLTextureStruct* input, uint32_t count = 1) {
    BindHost();
    return Frame(id, input, count);
  }

  // After every row: the host's context untouched and its objects alive, in both contexts.
  void ExpectHostIntact() {
    // The foreign context is checked first: its framebuffer and viewport, a pending error and its
    // forty objects. The host's own context is then made current with its framebuffer bound, which
    // leaves the next row where the loop expects to start.
    ASSERT_TRUE(foreign_.MakeCurrent());
    EXPECT_EQ(vextest::CheckHostState(foreignHost_.fbo, viewport_), "") << "in the foreign context";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "in the foreign context";
    EXPECT_EQ(foreignObjects_.Missing(), "") << "lost in the foreign context";
    OwnContext();
    BindHost();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(objects_.Missing(), "") << "lost in the host's context";
  }

  // Goes through the raw code rather than loader_.Instantiate so the failure-pointer answer can be
  // seen. Any real instance (kOther) is dropped at once, so these rows leave nothing alive.
  Answer InstantiateAt(uint32_t width, uint32_t height) {
    BindHost();
    const FFGLViewportStruct vp{0, 0, width, height};
    const FFMixed made = loader_.CallPtr(FF_INSTANTIATE_GL, &vp, nullptr);
    const Answer a = AsPointer(made);
    if (a == Answer::kOther) Drop(made.PointerValue);
    return a;
  }

  // One frame of a fresh instance with this input record, as the host's framebuffer holds it.
  std::vector<uint8_t> PictureOf(FFGLTextureStruct record) {
    // The framebuffer is cleared to transparent black first, so pixels from earlier rows cannot
    // pass for this frame's. A failed frame yields an empty picture, which LargestDifference
    // scores as 255 against a full one.
    FFInstanceID id = Make(kW, kH);
    BindHost();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const bool ok = AsCode(Frame(id, &record)) == Answer::kSuccess;
    std::vector<uint8_t> picture = ok ? host_.ReadRGBA8() : std::vector<uint8_t>();
    Drop(id);
    return picture;
  }

  GLuint input_ = 0;
  FFGLTextureStruct record_{};
  e2e::HostObjects objects_;
  vexhost::EglContext foreign_;
  vextest::Target foreignHost_;
  e2e::HostObjects foreignObjects_;
};

// The largest 2D texture alive in the current context, in pixels: what a frame
// allocated at most.
double LargestTexturePixels(GLuint maxName = 4096) {
  // Probes names 1 through maxName and measures only those that actually bind as 2D. Binding a 3D
  // texture to the 2D target fails and leaves the binding unchanged, which the bound == n check
  // catches. For example, a 3840x2160 texture counts as 8294400 pixels. The probe leaves the 2D
  // binding at 0.
  double largest = 0.0;
  for (GLuint n = 1; n <= maxName; ++n) {
    if (!glIsTexture(n)) continue;
    glBindTexture(GL_TEXTURE_2D, n);
    GLint bound = 0, w = 0, h = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (static_cast<GLuint>(bound) == n) {
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
      largest = std::max(largest, static_cast<double>(w) * h);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  // Drains the errors raised by binding non-2D names, so the probe leaves no GL error behind for
  // ExpectHostIntact.
  while (glGetError() != GL_NO_ERROR) {
  }
  return largest;
}

// Pictures of different lengths start at 255, so an empty picture against a full one always counts
// as the worst difference. Otherwise the result is the largest byte difference over the shared
// length: bytes 200 and 198 give 2.
int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int largest = a.size() == b.size() ? 0 : 255;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

struct Row {
  const char* name;
  // Compared by printed name, so a mismatch reads as words in the test output.
  Answer expected;
  // Does the row's set-up, makes the call under test and returns its answer; tidies
  // up its own instances.
  std::function<Answer()> run;
};

}  // namespace

TEST_F(BadHostTest, EveryRowAnswersAsStatedAndLeavesTheHostIntact) {
  GLint maxTexture = 0;
  // The driver's real texture size limit, used to build a hardware-size claim just past it.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  FFGLTextureStruct* input = &record_;
  // Copied out so the null-texture-entry row can build its own process record without Frame.
  const GLuint hostFbo = host_.fbo;

  // A frame at a host viewport record of the given size, into the usual framebuffer.
  auto frameAt = [&](uint32_t w, uint32_t h) {
    // The inner closure copies w, h, input and this, so it stays valid after frameAt returns.
    return [=] {
      FFInstanceID id = Make(w, h);
      const Answer a = AsCode(BoundFrame(id, input));
      Drop(id);
      return a;
    };
  };
  // A frame with an input record changed by `edit`.
  auto frameWith = [&](std::function<void(FFGLTextureStruct&)> edit) {
    return [=] {
      FFInstanceID id = Make(kW, kH);
      // A copy, so an edit never reaches record_, which later rows rely on.
      FFGLTextureStruct broken = *input;
      edit(broken);
      const Answer a = AsCode(BoundFrame(id, &broken));
      Drop(id);
      return a;
    };
  };
  // A per-instance call with a null record.
  auto nullRecord = [&](uint32_t code, bool pointerResult) {
    // `pointerResult` chooses which view of the result is judged: codes whose answer is a pointer
    // are read as null or failure pointers, and the others as success or failure codes.
    return [=] {
      FFInstanceID id = Make(kW, kH);
      BindHost();
      const FFMixed m = loader_.CallPtr(code, nullptr, id);
      Drop(id);
      return pointerResult ? AsPointer(m) : AsCode(m);
    };
  };

  GLuint texture3D = 0, textureCube = 0;
  glGenTextures(1, &texture3D);
  glBindTexture(GL_TEXTURE_3D, texture3D);
  // Storage at level 0 gives it a real 3D target, so a frame that binds it as 2D gets an error
  // rather than an empty name.
  glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, 4, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_3D, 0);
  glGenTextures(1, &textureCube);
  glBindTexture(GL_TEXTURE_CUBE_MAP, textureCube);
  // Binding once to the cube-map target fixes its type without giving it any images.
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  // A texture that exists only in the foreign context.
  ForeignContext();
  // Made while the foreign context is current, so this name belongs only to the foreign context.
  GLuint foreignTexture = vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.5f, 0.25f, 0.4f));
  OwnContext();
  while (glIsTexture(foreignTexture)) ++foreignTexture;  // make sure the name means nothing here
  // The sizes match the real input, so only the handle's context is wrong.
  const FFGLTextureStruct foreignRecord{kW, kH, kW, kH, foreignTexture};

  const std::vector<Row> rows = {
      // Null records for every code that takes a pointer.
      {"null set-parameter record (8)", Answer::kFail, nullRecord(FF_SET_PARAMETER, false)},
      {"null process record (17)", Answer::kFail, nullRecord(FF_PROCESS_OPENGL, false)},
      {"null set-time value (20)", Answer::kFail, nullRecord(FF_SET_TIME, false)},
      {"null resize viewport (23)", Answer::kFail, nullRecord(FF_RESIZE, false)},
      {"null element-name pair (35)", Answer::kNullPointer, nullRecord(FF_GET_PARAM_ELEMENT_NAME, true)},
      {"null element-value pair (36)", Answer::kFail, nullRecord(FF_GET_PARAM_ELEMENT_VALUE, false)},
      {"null set-element record (37)", Answer::kFail, nullRecord(FF_SET_PARAM_ELEMENT_VALUE, false)},
      {"null beat record (38)", Answer::kFail, nullRecord(FF_SET_BEATINFO, false)},
      {"null host-info record (39)", Answer::kFail, nullRecord(FF_SET_HOSTINFO, false)},
      {"null range record (41)", Answer::kFail, nullRecord(FF_GET_RANGE, false)},
      {"null thumbnail record (42)", Answer::kFail, nullRecord(FF_GET_THUMBNAIL, false)},
      {"null extension pair (44)", Answer::kNullPointer, nullRecord(FF_GET_FILE_PARAMETER_EXTENSION, true)},
      {"null events request (46)", Answer::kFail, nullRecord(FF_GET_PARAMETER_EVENTS, false)},
      {"null separator pair (48)", Answer::kFail, nullRecord(FF_GET_PARAMETER_ELEMENT_SEPARATOR, false)},
      {"null group request (50)", Answer::kFail, nullRecord(FF_GET_PARAMETER_GROUP, false)},
      {"null display-name request (51)", Answer::kFail, nullRecord(FF_GET_PARAMETER_DISPLAY_NAME, false)},
      {"null instantiate viewport (18)", Answer::kFailPointer,
       [&] { return AsPointer(loader_.CallPtr(FF_INSTANTIATE_GL, nullptr, nullptr)); }},

      // Inputs the frame cannot use.
      {"0 inputs", Answer::kFail,
       [&] {
         // A valid one-entry array, but a count of zero.
         FFInstanceID id = Make(kW, kH);
         const Answer a = AsCode(BoundFrame(id, input, 0));
         Drop(id);
         return a;
       }},
      {"null inputs array", Answer::kFail,
       [&] {
         FFInstanceID id = Make(kW, kH);
         const Answer a = AsCode(BoundFrame(id, nullptr));
         Drop(id);
         return a;
       }},
      {"null texture entry", Answer::kFail,
       [&] {
         // The array is present but its single entry is null.
         FFInstanceID id = Make(kW, kH);
         BindHost();
         FFGLTextureStruct* records[1] = {nullptr};
         ProcessOpenGLStruct process{1, records, hostFbo};
         const Answer a = AsCode(loader_.CallPtr(FF_PROCESS_OPENGL, &process, id));
         Drop(id);
         return a;
       }},
      {"texture handle 0", Answer::kFail, frameWith([](FFGLTextureStruct& r) { r.Handle = 0; })},
      {"texture handle of a 3D texture", Answer::kFail, frameWith([=](FFGLTextureStruct& r) { r.Handle = texture3D; })},
      {"texture handle of a cube map", Answer::kFail, frameWith([=](FFGLTextureStruct& r) { r.Handle = textureCube; })},
      {"texture handle from another context", Answer::kFail,
       frameWith([=](FFGLTextureStruct& r) { r = foreignRecord; })},
      {"texture handle that names nothing", Answer::kFail, frameWith([](FFGLTextureStruct& r) { r.Handle = 987654; })},
      {"an error the host left pending stays pending", Answer::kFail,
       [&] {
         // The handle is a 3D texture, so the frame itself fails. The point of the row is whether
         // the host's own pending error survives the call.
         FFInstanceID id = Make(kW, kH);
         FFGLTextureStruct wrongTarget = record_;
         wrongTarget.Handle = texture3D;
         BindHost();
         glBindTexture(GL_TEXTURE_2D, texture3D);  // the host's own mistake: GL_INVALID_OPERATION
         const Answer a = AsCode(Frame(id, &wrongTarget));
         // glGetError returns the oldest pending error and clears it, so INVALID_OPERATION here
         // shows the plugin neither read it off nor raised a different one first.
         EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION)) << "the host's error was taken";
         // The first error was consumed by the read above. A valid unbind and a second bad bind
         // raise it again, to see that a successful frame also leaves it pending. The read after
         // that clears it, so the row ends with no error.
         glBindTexture(GL_TEXTURE_2D, 0);
         glBindTexture(GL_TEXTURE_2D, texture3D);
         EXPECT_EQ(AsCode(Frame(id, input)), Answer::kSuccess);
         EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION)) << "the host's error was taken";
         Drop(id);
         return a;
       }},

      // Viewports: an instance of no pixels is refused; every other size renders.
      {"instantiate at 0x0", Answer::kFailPointer, [&] { return InstantiateAt(0, 0); }},
      {"instantiate at 64x0", Answer::kFailPointer, [&] { return InstantiateAt(kW, 0); }},
      {"instantiate at 0x36", Answer::kFailPointer, [&] { return InstantiateAt(0, kH); }},
      {"viewport 1x1", Answer::kSuccess, frameAt(1, 1)},
      {"viewport 16384x16384", Answer::kSuccess, frameAt(16384, 16384)},
      {"portrait strip 16x2048", Answer::kSuccess, frameAt(16, 2048)},
      {"pillar 1x4000", Answer::kSuccess, frameAt(1, 4000)},
      {"portrait 32x2048 at 50% scale with debris", Answer::kSuccess,
       [&] {
         // A tall portrait instance with parameters set by name. An unknown name fails
         // SetParamOf's expectation but the frame still runs.
         FFInstanceID id = Make(32, 2048);
         SetParamOf(id, "Render_Scale", 3.0f);
         SetParamOf(id, "Material", 1.0f);
         const Answer a = AsCode(BoundFrame(id, input));
         Drop(id);
         return a;
       }},
      {"resize to 0x0 between frames", Answer::kSuccess,
       [&] {
         FFInstanceID id = Make(kW, kH);
         // Neither this first frame's answer nor the resize's is judged; only the frame after the
         // zero-size resize counts.
         BoundFrame(id, input);
         const FFGLViewportStruct zero{0, 0, 0, 0};
         loader_.Resize(id, zero);
         const Answer a = AsCode(BoundFrame(id, input));
         Drop(id);
         return a;
       }},

      // Input records that claim sizes the texture does not have: the texture's own
      // size wins, and a picture of no pixels fails the frame.
      {"picture 0x0", Answer::kFail, frameWith([](FFGLTextureStruct& r) { r.Width = r.Height = 0; })},
      {"picture 0 wide", Answer::kFail, frameWith([](FFGLTextureStruct& r) { r.Width = 0; })},
      {"picture 0 high", Answer::kFail, frameWith([](FFGLTextureStruct& r) { r.Height = 0; })},
      {"hardware 4096x4096 claimed for a 64x36 texture draws the picture", Answer::kSuccess,
       [&] {
         // The same fresh-instance frame with the true record and with a 4096x4096 hardware claim.
         // The two pictures may differ by at most one 8-bit level, and an empty picture counts as
         // failure.
         const std::vector<uint8_t> right = PictureOf(record_);
         FFGLTextureStruct claimed = record_;
         claimed.HardwareWidth = claimed.HardwareHeight = 4096;
         const std::vector<uint8_t> wrong = PictureOf(claimed);
         EXPECT_LE(LargestDifference(right, wrong), 1) << "the record's claim changed the picture";
         return wrong.empty() ? Answer::kFail : Answer::kSuccess;
       }},
      {"image width above the hardware width", Answer::kSuccess,
       frameWith([](FFGLTextureStruct& r) { r.Width = 4 * r.HardwareWidth; })},
      {"hardware size 0x0", Answer::kSuccess,
       frameWith([](FFGLTextureStruct& r) { r.HardwareWidth = r.HardwareHeight = 0; })},
      {"hardware size beyond GL's limit", Answer::kSuccess, frameWith([=](FFGLTextureStruct& r) {
         // One past the driver's limit in width, and the largest signed 32-bit value in height.
         r.HardwareWidth = static_cast<uint32_t>(maxTexture) + 1;
         r.HardwareHeight = 0x7FFFFFFFu;
       })},
      {"hardware size 16384x16384 stays within the budget", Answer::kSuccess,
       [&] {
         // The record claims 16384x16384 for a 64x36 texture. The largest texture left alive must
         // stay within 3840x2160 = 8294400 pixels, far below the 268435456 that a target sized
         // from the claim would take.
         FFInstanceID id = Make(kW, kH);
         SetParamOf(id, "Motion_Mode", 1.0f);  // stabilisation and history both run
         FFGLTextureStruct huge = *input;
         huge.HardwareWidth = huge.HardwareHeight = 16384;
         huge.Width = huge.Height = 16384;
         const Answer a = AsCode(BoundFrame(id, &huge));
         EXPECT_LE(LargestTexturePixels(), 3840.0 * 2160.0) << "a target follows the record's claim";
         Drop(id);
         return a;
       }},

      // Codes and indexes that do not exist, and values that are not numbers.
      {"unknown codes", Answer::kFail,
       [&] {
         // Each code is tried both without an instance and with a live one, 22 calls in all. Any
         // answer other than FF_FAIL turns the row into kOther.
         FFInstanceID id = Make(kW, kH);
         Answer a = Answer::kFail;
         for (uint32_t code : {1u, 3u, 11u, 12u, 14u, 24u, 30u, 52u, 53u, 99u, 0xFFFFFFFFu})
           for (FFInstanceID who : {static_cast<FFInstanceID>(nullptr), id})
             if (AsCode(loader_.CallInt(code, 0, who)) != Answer::kFail) a = Answer::kOther;
         Drop(id);
         return a;
       }},
      {"parameter index 999", Answer::kFail,
       [&] {
         FFInstanceID id = Make(kW, kH);
         Answer a = Answer::kFail;
         // Value and type getters must answer FF_FAIL, the two name getters a null pointer, and
         // both the setter and the element-name getter must refuse index 999 too.
         for (uint32_t code : {FF_GET_PARAMETER_DEFAULT, FF_GET_PARAMETER, FF_GET_PARAMETER_TYPE,
                               FF_GET_NUM_PARAMETER_ELEMENTS, FF_GET_PARAMETER_USAGE, FF_GET_PARAMETER_VISIBILITY})
           if (AsCode(loader_.CallInt(code, 999, id)) != Answer::kFail) a = Answer::kOther;
         for (uint32_t code : {FF_GET_PARAMETER_NAME, FF_GET_PARAMETER_DISPLAY})
           if (AsPointer(loader_.CallInt(code, 999, id)) != Answer::kNullPointer) a = Answer::kOther;
         if (loader_.SetParameter(id, 999, 0.5f)) a = Answer::kOther;
         GetListElementStruct pair{999, 0};
         if (AsPointer(loader_.CallPtr(FF_GET_PARAM_ELEMENT_NAME, &pair, id)) != Answer::kNullPointer)
           a = Answer::kOther;
         Drop(id);
         return a;
       }},
      {"NaN and infinite parameter values are refused and the frame stays finite", Answer::kSuccess,
       [&] {
         // The raw FF_SET_PARAMETER call carries NaN and the infinities as float bits. Each must
         // be refused, and Hue must still read back 0.36 afterwards.
         FFInstanceID id = Make(kW, kH);
         const uint32_t hue = ParamIndex("Hue");
         for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
           SetParameterStruct set{hue, FloatBitsArg(bad)};
           EXPECT_EQ(loader_.CallPtr(FF_SET_PARAMETER, &set, id).UIntValue, FF_FAIL);
         }
         float value = -1.0f;
         EXPECT_TRUE(loader_.GetParameter(id, hue, &value));
         EXPECT_FLOAT_EQ(value, 0.36f);
         // Clock and beat values are the host's business; whatever it sends, frames stay finite.
         for (double time : {std::nan(""), std::numeric_limits<double>::infinity(), -1e300}) loader_.SetTime(id, time);
         loader_.SetBeatInfo(id, std::nanf(""), std::numeric_limits<float>::infinity());
         const Answer a = AsCode(BoundFrame(id, input));
         // Every channel of the read-back must be finite and within 0 to 1, so a NaN that reaches
         // the output fails here.
         for (float c : host_.ReadFloat()) EXPECT_TRUE(std::isfinite(c) && c >= 0.0f && c <= 1.0f);
         Drop(id);
         return a;
       }},

      // Calls in the wrong order.
      {"process before instantiate", Answer::kFail,
       [&] {
         // A null id and an address that was never an instance must give the same answer; if they
         // differ the row becomes kOther.
         Answer a = AsCode(BoundFrame(nullptr, input));
         if (AsCode(BoundFrame(reinterpret_cast<FFInstanceID>(uintptr_t{0x1234560}), input)) != a) a = Answer::kOther;
         return a;
       }},
      {"double de-instantiate", Answer::kFail,
       [&] {
         // The second de-instantiate goes through the raw code, so its answer can be judged rather
         // than only expected true.
         FFInstanceID id = Make(kW, kH);
         Drop(id);
         BindHost();
         return AsCode(loader_.CallInt(FF_DEINSTANTIATE_GL, 0, id));
       }},
      {"frame after de-initialise, then de-instantiate", Answer::kSuccess,
       [&] {
         FFInstanceID id = Make(kW, kH);
         // De-initialises the module while an instance is still alive. That instance must still
         // render, and must still de-instantiate with success.
         EXPECT_EQ(loader_.CallInt(FF_DEINITIALISE, 0, nullptr).UIntValue, FF_SUCCESS);
         EXPECT_EQ(AsCode(BoundFrame(id, input)), Answer::kSuccess);
         BindHost();
         return AsCode(loader_.CallInt(FF_DEINSTANTIATE_GL, 0, id));
       }},

      // Another context current: the instance's names mean the host's objects there.
      {"process from a foreign context", Answer::kFail,
       [&] {
         // The frame is sent while the foreign context is current, with the foreign framebuffer;
         // its answer is the row's answer. The instance must then still render once its own
         // context is current again.
         FFInstanceID id = Make(kW, kH);
         ForeignContext();
         FFGLTextureStruct* records[1] = {input};
         ProcessOpenGLStruct process{1, records, foreignHost_.fbo};
         const Answer a = AsCode(loader_.CallPtr(FF_PROCESS_OPENGL, &process, id));
         OwnContext();
         EXPECT_EQ(AsCode(BoundFrame(id, input)), Answer::kSuccess) << "the instance still renders at home";
         Drop(id);
         return a;
       }},
      {"de-instantiate from a foreign context", Answer::kSuccess,
       [&] {
         OwnContext();
         // Counts the live GL objects in the host's own context before the instance exists, so
         // anything it leaves behind shows up as a difference.
         const vextest::GLObjectCounts before = vextest::CountLiveObjects();
         FFInstanceID id = Make(kW, kH);
         SetParamOf(id, "Render_Scale", 3.0f);
         EXPECT_EQ(AsCode(BoundFrame(id, input)), Answer::kSuccess);
         ForeignContext();
         // De-instantiated while the foreign context is current: the foreign state and the foreign
         // host's objects must come through untouched, and the id must then be unknown at home.
         const Answer a = AsCode(loader_.CallInt(FF_DEINSTANTIATE_GL, 0, id));
         EXPECT_EQ(vextest::CheckHostState(foreignHost_.fbo, viewport_), "");
         EXPECT_EQ(foreignObjects_.Missing(), "") << "deleted the foreign host's objects";
         OwnContext();
         BindHost();
         EXPECT_EQ(AsCode(loader_.CallInt(FF_DEINSTANTIATE_GL, 0, id)), Answer::kFail) << "the id is gone";
         // The next GL call at home releases what the instance left there.
         FFInstanceID next = Make(kW, kH);
         Drop(next);
         // Checked only after a new instance is made and dropped at home, which gives the module a
         // GL call in its own context.
         EXPECT_EQ(vextest::CountLiveObjects(), before) << "the instance's objects stayed behind";
         return a;
       }},
  };

  // Every row starts in the host's own context with its framebuffer bound, however the row before
  // it ended. Each row is then judged on its answer, on HostStateAfter reporting nothing, and on
  // ExpectHostIntact.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OwnContext();
    BindHost();
    const Answer got = row.run();
    EXPECT_EQ(Name(got), Name(row.expected));
    EXPECT_EQ(HostStateAfter(), "");
    ExpectHostIntact();
  }

  // The 3D and cube-map textures live in the host's own context and are deleted only after every
  // row has used them.
  glDeleteTextures(1, &texture3D);
  glDeleteTextures(1, &textureCube);
}
