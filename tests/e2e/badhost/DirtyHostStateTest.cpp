// Hosts should hand over a context at GL's defaults, but some leave state behind: a
// blend mode, a scissor box, a colour mask, a polygon mode, sampler objects on the
// units, an active unit other than 0, an input texture with GL's default mipmapped
// filter. Each row leaves one such thing in place for a whole instance life
// (instantiate, frames of a moving figure, de-instantiate) and requires
//   - the same pictures as in a clean context, within one 8-bit level, and
//   - after every call, every piece of state exactly as the host left it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/ModuleFixture.h"

namespace {

// Pictures of separate instances are compared, so their animation follows the host's clock.
const bool kDemoClock = (setenv("FX_DEMO_CLOCK", "1", 1), true);

// The texture units both snapshotted and dirtied, 0 through 15.
constexpr int kUnits = 16;

// Every piece of state a plugin could change and a host could care about, by name.
struct Snapshot {
  // An ordered list of (name, value) pairs. ChangedFrom compares by position, so both snapshots
  // must come from Take.
  std::vector<std::pair<std::string, double>> values;

  void Int(const std::string& name, GLenum pname) {
    // Four slots, so a query that writes more than one value still fits; only the first is kept.
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(pname, v);
    values.emplace_back(name, v[0]);
  }
  void Ints(const std::string& name, GLenum pname, int count) {
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(pname, v);
    for (int i = 0; i < count; ++i) values.emplace_back(name + "[" + std::to_string(i) + "]", v[i]);
  }
  void Floats(const std::string& name, GLenum pname, int count) {
    GLfloat v[4] = {0, 0, 0, 0};
    glGetFloatv(pname, v);
    for (int i = 0; i < count; ++i) values.emplace_back(name + "[" + std::to_string(i) + "]", v[i]);
  }
  // glIsEnabled's boolean is stored as 0 or 1.
  void On(const std::string& name, GLenum cap) { values.emplace_back(name, glIsEnabled(cap)); }

  // Reads each piece of state one query at a time. Walking the units changes the active unit, so
  // the host's active unit is read first and restored afterwards; the snapshot then leaves that
  // binding as it found it.
  static Snapshot Take() {
    Snapshot s;
    s.Int("draw framebuffer", GL_DRAW_FRAMEBUFFER_BINDING);
    s.Int("read framebuffer", GL_READ_FRAMEBUFFER_BINDING);
    s.Ints("viewport", GL_VIEWPORT, 4);
    s.Int("program", GL_CURRENT_PROGRAM);
    s.Int("vertex array", GL_VERTEX_ARRAY_BINDING);
    s.Int("array buffer", GL_ARRAY_BUFFER_BINDING);
    s.Int("pixel unpack buffer", GL_PIXEL_UNPACK_BUFFER_BINDING);
    s.Int("uniform buffer", GL_UNIFORM_BUFFER_BINDING);
    // Points 0 and 1 are the two the uniform-buffer row dirties. Both the buffer and its start and
    // size are recorded, so a range rebound as a whole buffer still counts as changed.
    for (GLuint point = 0; point < 2; ++point) {
      GLint buffer = 0;
      GLint64 start = 0, size = 0;
      glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, point, &buffer);
      glGetInteger64i_v(GL_UNIFORM_BUFFER_START, point, &start);
      glGetInteger64i_v(GL_UNIFORM_BUFFER_SIZE, point, &size);
      const std::string at = " on uniform binding point " + std::to_string(point);
      s.values.emplace_back("buffer" + at, buffer);
      s.values.emplace_back("start" + at, static_cast<double>(start));
      s.values.emplace_back("size" + at, static_cast<double>(size));
    }
    s.Int("active texture", GL_ACTIVE_TEXTURE);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (int unit = 0; unit < kUnits; ++unit) {
      glActiveTexture(GL_TEXTURE0 + unit);
      s.Int("texture 2D on unit " + std::to_string(unit), GL_TEXTURE_BINDING_2D);
      s.Int("sampler on unit " + std::to_string(unit), GL_SAMPLER_BINDING);
    }
    glActiveTexture(static_cast<GLenum>(active));
    // Blend enables and colour masks are read per draw buffer, 0 through 7, so a plugin that
    // restores only the global setting is caught on the others.
    for (GLuint i = 0; i < 8; ++i) {
      s.values.emplace_back("blend on draw buffer " + std::to_string(i), glIsEnabledi(GL_BLEND, i));
      GLboolean mask[4];
      glGetBooleani_v(GL_COLOR_WRITEMASK, i, mask);
      for (int c = 0; c < 4; ++c)
        s.values.emplace_back("colour mask " + std::to_string(i) + "." + std::to_string(c), mask[c]);
    }
    s.Int("blend source", GL_BLEND_SRC_RGB);
    s.Int("blend destination", GL_BLEND_DST_RGB);
    s.Int("blend equation", GL_BLEND_EQUATION_RGB);
    s.On("scissor test", GL_SCISSOR_TEST);
    s.Ints("scissor box", GL_SCISSOR_BOX, 4);
    s.On("depth test", GL_DEPTH_TEST);
    s.Int("depth function", GL_DEPTH_FUNC);
    s.On("stencil test", GL_STENCIL_TEST);
    for (const auto& [face, names] :
         {std::pair{"front",
                    std::vector<GLenum>{GL_STENCIL_FUNC, GL_STENCIL_REF, GL_STENCIL_VALUE_MASK, GL_STENCIL_WRITEMASK,
                                        GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL, GL_STENCIL_PASS_DEPTH_PASS}},
          std::pair{"back", std::vector<GLenum>{GL_STENCIL_BACK_FUNC, GL_STENCIL_BACK_REF, GL_STENCIL_BACK_VALUE_MASK,
                                                GL_STENCIL_BACK_WRITEMASK, GL_STENCIL_BACK_FAIL,
                                                GL_STENCIL_BACK_PASS_DEPTH_FAIL, GL_STENCIL_BACK_PASS_DEPTH_PASS}}}) {
      // Seven front and seven back stencil values, kept by face and position, so a restore done
      // with one-face calls shows as a change on the other face.
      for (size_t k = 0; k < names.size(); ++k)
        s.Int(std::string(face) + " stencil state " + std::to_string(k), names[k]);
    }
    s.Int("stencil clear value", GL_STENCIL_CLEAR_VALUE);
    s.Int("renderbuffer", GL_RENDERBUFFER_BINDING);
    s.On("cull face", GL_CULL_FACE);
    s.Int("front face", GL_FRONT_FACE);
    // Only the first value the query returns is kept.
    s.Ints("polygon mode", GL_POLYGON_MODE, 1);
    s.On("rasterizer discard", GL_RASTERIZER_DISCARD);
    s.On("logic op", GL_COLOR_LOGIC_OP);
    s.Int("logic op mode", GL_LOGIC_OP_MODE);
    s.On("alpha to coverage", GL_SAMPLE_ALPHA_TO_COVERAGE);
    s.On("sample mask", GL_SAMPLE_MASK);
    for (GLenum i = 0; i < 8; ++i) s.On("clip distance " + std::to_string(i), GL_CLIP_DISTANCE0 + i);
    s.Floats("clear colour", GL_COLOR_CLEAR_VALUE, 4);
    return s;
  }

  // What differs from `before`, one name each; empty when nothing does.
  std::string ChangedFrom(const Snapshot& before) const {
    // Lists each differing entry with its old and new value. std::to_string prints six decimals,
    // so an enabled blend reads "blend on draw buffer 0 0.000000 -> 1.000000; ". Entries past the
    // shorter list are ignored.
    std::string changed;
    for (size_t i = 0; i < values.size() && i < before.values.size(); ++i) {
      if (values[i].second != before.values[i].second) {
        changed += values[i].first + " " + std::to_string(before.values[i].second) + " -> " +
                   std::to_string(values[i].second) + "; ";
      }
    }
    return changed;
  }
};

// One instance life at the fixture's size with `dirty` applied around every call
// (undone for the read-back): the host state must come back as found and no call
// may leave a GL error. Returns the frames as the host's framebuffer held them.
class DirtyHostLife : public e2e::ModuleFixture {
 protected:
  // Takes the fixture size both for the module fixture and for every instance viewport and input
  // record in Life.
  DirtyHostLife(int width, int height)
      : e2e::ModuleFixture(width, height),
        width_(static_cast<uint32_t>(width)),
        height_(static_cast<uint32_t>(height)) {}

  std::vector<std::vector<uint8_t>> Life(const std::vector<GLuint>& inputs,
                                         const std::vector<std::pair<const char*, float>>& values,
                                         const std::function<void()>& dirty, const std::function<void()>& clean,
                                         const std::string& label) {
    std::vector<std::vector<uint8_t>> frames;
    // The dirty state is applied before the snapshot, so "as found" means the dirty state. clean()
    // runs after each call, so parameter setting, clearing and read-back happen in a clean
    // context: a leftover scissor or colour mask cannot spoil the read-back.
    auto call = [&](const char* what, const std::function<void()>& body) {
      BindHost();
      dirty();
      const Snapshot before = Snapshot::Take();
      body();
      EXPECT_EQ(Snapshot::Take().ChangedFrom(before), "") << label << ": " << what;
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << label << ": " << what;
      clean();
    };
    call("instantiate", [&] {
      std::string error;
      // The error text is discarded; a null instance is reported just below.
      instance_ = loader_.Instantiate({0, 0, width_, height_}, &error);
    });
    if (!instance_) {
      ADD_FAILURE() << label << ": no instance";
      return frames;
    }
    // Parameters are set outside call(), with no dirty state and no snapshot.
    for (const auto& [name, value] : values) SetParam(name, value);
    for (size_t f = 0; f < inputs.size(); ++f) {
      BindHost();
      // Cleared before the dirty state is applied, so the clear itself is not scissored or masked,
      // and each frame is drawn over transparent black.
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      // One frame per thirtieth of a second of host time: frame 2 is at about 0.0667 s. With the
      // demo clock on, separate instances animate alike.
      loader_.SetTime(instance_, static_cast<double>(f) / 30.0);
      // Image and hardware sizes equal the fixture size, the size the inputs were made at.
      ffgl::FFGLTextureStruct record{width_, height_, width_, height_, inputs[f]};
      call("frame", [&] {
        ffgl::FFGLTextureStruct* records[1] = {&record};
        ffgl::ProcessOpenGLStruct process{1, records, host_.fbo};
        EXPECT_EQ(loader_.CallPtr(ffgl::FF_PROCESS_OPENGL, &process, instance_).UIntValue, ffgl::FF_SUCCESS)
            << label << ", frame " << f;
      });
      // Read after clean() has run, so the read-back sees what the frame drew, not what the host's
      // left-over state would let through.
      frames.push_back(host_.ReadRGBA8());
    }
    call("de-instantiate", [&] {
      EXPECT_TRUE(loader_.Deinstantiate(instance_));
      // Reset so that a later check of instance_ does not see the dropped id.
      instance_ = nullptr;
    });
    return frames;
  }

 private:
  uint32_t width_, height_;
};

class DirtyHostStateTest : public DirtyHostLife {
 protected:
  static constexpr int kW = 64;
  static constexpr int kH = 36;
  static constexpr int kFrames = 3;
  DirtyHostStateTest() : DirtyHostLife(kW, kH) {}

  // Three inputs whose ellipse's first coordinate steps 0.35, 0.45, 0.55, so consecutive frames
  // differ and any pass that depends on earlier frames is exercised.
  void SetUp() override {
    e2e::ModuleFixture::SetUp();
    if (HasFatalFailure()) return;
    for (int f = 0; f < kFrames; ++f)
      inputs_.push_back(vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.35f + 0.1f * f, 0.2f, 0.38f)));
  }
  void TearDown() override {
    glDeleteTextures(static_cast<GLsizei>(inputs_.size()), inputs_.data());
    e2e::ModuleFixture::TearDown();
  }

  // A named set of parameter values applied to every instance of one life.
  struct Look {
    const char* name;
    std::vector<std::pair<const char*, float>> values;
  };

  // Labels each failure with both the row and the look.
  std::vector<std::vector<uint8_t>> Run(const Look& look, const std::function<void()>& dirty,
                                        const std::function<void()>& clean, const std::string& row) {
    return Life(inputs_, look.values, dirty, clean, row + ", " + look.name);
  }

  std::vector<GLuint> inputs_;
};

// `clean` resets to GL defaults rather than to the previous state, so each row assumes the context
// was at defaults when `dirty` ran.
struct DirtyRow {
  const char* name;
  std::function<void()> dirty;
  std::function<void()> clean;
};

// Sizes that differ start at 255; otherwise the result is the largest byte difference, so 200
// against 198 gives 2.
int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int largest = a.size() == b.size() ? 0 : 255;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

TEST_F(DirtyHostStateTest, EveryLeftOverStateGivesTheCleanPictureAndComesBackAsFound) {
  // Nearest filtering with mirrored and repeating wraps: a sampler like this left bound would
  // visibly change any texture read that did not override it.
  GLuint hostSampler = 0;
  glGenSamplers(1, &hostSampler);
  glSamplerParameteri(hostSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(hostSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(hostSampler, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
  glSamplerParameteri(hostSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // A 2x2 texture with no data for every unit, to be left bound by one row.
  std::vector<GLuint> hostTextures(kUnits, 0);
  glGenTextures(kUnits, hostTextures.data());
  for (GLuint t : hostTextures) {
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  // While this buffer is bound, an upload's data pointer is read as an offset into its 16 bytes.
  GLuint unpackBuffer = 0;
  glGenBuffers(1, &unpackBuffer);
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, unpackBuffer);
  glBufferData(GL_PIXEL_UNPACK_BUFFER, 16, nullptr, GL_STATIC_DRAW);
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  GLuint uniformBuffers[2] = {0, 0};
  glGenBuffers(2, uniformBuffers);
  for (GLuint b : uniformBuffers) {
    glBindBuffer(GL_UNIFORM_BUFFER, b);
    glBufferData(GL_UNIFORM_BUFFER, 1024, nullptr, GL_STATIC_DRAW);
  }
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  // The alignment is used as the range's offset, so the offset is valid and non-zero, and a
  // restored start of 0 would show as a change.
  GLint uniformAlignment = 256;
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &uniformAlignment);
  // Changes the inputs' own texture parameters: this is object state, not context state, so no
  // snapshot sees it and only the pictures judge the row.
  auto inputFilter = [&](GLint minFilter, GLint magFilter, GLint wrap) {
    for (GLuint t : inputs_) {
      glBindTexture(GL_TEXTURE_2D, t);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  };
  // Ends on unit 0, the default active unit every row expects.
  auto onEveryUnit = [&](const std::function<void(GLuint)>& bind) {
    for (int unit = 0; unit < kUnits; ++unit) {
      glActiveTexture(GL_TEXTURE0 + unit);
      bind(static_cast<GLuint>(unit));
    }
    glActiveTexture(GL_TEXTURE0);
  };

  const std::vector<DirtyRow> rows = {
      {"additive blending",
       [] {
         glEnable(GL_BLEND);
         glBlendFunc(GL_ONE, GL_ONE);
       },
       [] {
         glDisable(GL_BLEND);
         glBlendFunc(GL_ONE, GL_ZERO);
       }},
      {"a scissor box",
       [] {
         glEnable(GL_SCISSOR_TEST);
         glScissor(3, 4, 10, 7);
       },
       [] {
         glDisable(GL_SCISSOR_TEST);
         // The clean box covers the whole fixture size.
         glScissor(0, 0, kW, kH);
       }},
      {"no alpha writes", [] { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE); },
       [] { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }},
      {"polygon line mode", [] { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); },
       [] { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }},
      {"rasterizer discard", [] { glEnable(GL_RASTERIZER_DISCARD); }, [] { glDisable(GL_RASTERIZER_DISCARD); }},
      {"back faces culled", [] { glEnable(GL_CULL_FACE); }, [] { glDisable(GL_CULL_FACE); }},
      {"depth and stencil tests that pass nothing",
       [] {
         glEnable(GL_DEPTH_TEST);
         glDepthFunc(GL_NEVER);
         glEnable(GL_STENCIL_TEST);
         glStencilFunc(GL_NEVER, 0, 0xFF);
       },
       [] {
         glDisable(GL_DEPTH_TEST);
         glDepthFunc(GL_LESS);
         glDisable(GL_STENCIL_TEST);
         glStencilFunc(GL_ALWAYS, 0, 0xFF);
       }},
      {"logic op invert",
       [] {
         glEnable(GL_COLOR_LOGIC_OP);
         glLogicOp(GL_INVERT);
       },
       [] {
         glDisable(GL_COLOR_LOGIC_OP);
         glLogicOp(GL_COPY);
       }},
      {"a clip distance enabled", [] { glEnable(GL_CLIP_DISTANCE0); }, [] { glDisable(GL_CLIP_DISTANCE0); }},
      {"sampler objects on units 0-15", [&] { onEveryUnit([&](GLuint unit) { glBindSampler(unit, hostSampler); }); },
       [&] { onEveryUnit([](GLuint unit) { glBindSampler(unit, 0); }); }},
      {"textures left on units 0-15",
       [&] { onEveryUnit([&](GLuint unit) { glBindTexture(GL_TEXTURE_2D, hostTextures[unit]); }); },
       [&] { onEveryUnit([](GLuint) { glBindTexture(GL_TEXTURE_2D, 0); }); }},
      {"texture unit 5 active", [] { glActiveTexture(GL_TEXTURE5); }, [] { glActiveTexture(GL_TEXTURE0); }},
      {"a pixel unpack buffer bound", [&] { glBindBuffer(GL_PIXEL_UNPACK_BUFFER, unpackBuffer); },
       [] { glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0); }},
      {"uniform buffers bound: a range on point 0, a whole one on point 1 and the generic binding",
       [&] {
         glBindBufferRange(GL_UNIFORM_BUFFER, 0, uniformBuffers[0], uniformAlignment, 64);
         glBindBufferBase(GL_UNIFORM_BUFFER, 1, uniformBuffers[1]);
         glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffers[1]);
       },
       [] {
         glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
         glBindBufferBase(GL_UNIFORM_BUFFER, 1, 0);
         glBindBuffer(GL_UNIFORM_BUFFER, 0);
       }},
      {"an input with GL's default mipmapped filter and no mipmaps",
       [&] { inputFilter(GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE); },
       [&] { inputFilter(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE); }},
      {"an input with nearest filtering that repeats", [&] { inputFilter(GL_NEAREST, GL_NEAREST, GL_REPEAT); },
       [&] { inputFilter(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE); }},
  };
  // Between them the two looks run every pass: stabilisation, motion history and
  // reveal, the studio light, the scaled route's copy, and the debris with its tile sets.
  const std::vector<Look> looks = {
      {"debris", {{"Mode", 2.0f}, {"Motion_Mode", 1.0f}, {"Material", 2.0f}, {"Debris", 1.0f}}},
      {"scaled studio", {{"Mode", 2.0f}, {"Studio_3D", 1.0f}, {"Render_Scale", 3.0f}}},
  };

  // Each look gets its own clean reference life. Every row must then give the same number of
  // frames, each within one 8-bit level of the reference.
  for (const Look& look : looks) {
    // No-op dirty and clean, so even the reference life has its state and error checks.
    const auto reference = Run(
        look, [] {}, [] {}, "clean");
    for (const DirtyRow& row : rows) {
      const auto frames = Run(look, row.dirty, row.clean, row.name);
      ASSERT_EQ(frames.size(), reference.size()) << row.name;
      for (size_t f = 0; f < frames.size(); ++f)
        EXPECT_LE(LargestDifference(frames[f], reference[f]), 1) << row.name << ", " << look.name << ", frame " << f;
    }
  }

  glDeleteSamplers(1, &hostSampler);
  glDeleteTextures(kUnits, hostTextures.data());
  glDeleteBuffers(1, &unpackBuffer);
  glDeleteBuffers(2, uniformBuffers);
}

// On frames whose field is of the full grid the physics step masks its velocity
// window with a stencil of its own. A host's stencil function, operations, masks,
// clear value and renderbuffer binding come back as it left them, and its stencil
// state changes no picture.
class DirtyStencilHostTest : public DirtyHostLife {
 protected:
  // A larger size than the other fixture's 64x36, with four frames.
  static constexpr int kW = 480;
  static constexpr int kH = 270;
  static constexpr int kFrames = 4;
  DirtyStencilHostTest() : DirtyHostLife(kW, kH) {}
};

// One clean life and one life with the host's stencil state dirtied around every call; their
// pictures must match exactly.
TEST_F(DirtyStencilHostTest, HostStencilStateComesBackAndChangesNoPicture) {
  std::vector<GLuint> inputs;
  for (int f = 0; f < kFrames; ++f)
    inputs.push_back(vextest::MakeTextureRGBA8(kW, kH, e2e::KeyedEllipse(kW, kH, 0.3f + 0.08f * f, 0.25f, 0.35f)));
  GLuint hostRenderbuffer = 0;
  // Never given storage: only its binding must survive.
  glGenRenderbuffers(1, &hostRenderbuffer);

  const auto nothing = [] {};
  const auto clean = Life(inputs, {}, nothing, nothing, "clean");
  const auto dirty = Life(
      inputs, {},
      [&] {
        glBindRenderbuffer(GL_RENDERBUFFER, hostRenderbuffer);
        glClearStencil(5);
        glStencilFuncSeparate(GL_FRONT, GL_NEVER, 3, 0x0f);
        glStencilFuncSeparate(GL_BACK, GL_LESS, 7, 0xf0);
        glStencilOpSeparate(GL_FRONT, GL_INVERT, GL_INCR, GL_DECR_WRAP);
        glStencilOpSeparate(GL_BACK, GL_ZERO, GL_REPLACE, GL_INCR_WRAP);
        glStencilMaskSeparate(GL_FRONT, 0x3c);
        glStencilMaskSeparate(GL_BACK, 0x00);
      },
      [] {
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glClearStencil(0);
        glStencilFunc(GL_ALWAYS, 0, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(0xff);
      },
      "dirty stencil");
  ASSERT_EQ(clean.size(), dirty.size());
  // A tolerance of zero: stencil state must change no byte of any frame.
  for (size_t f = 0; f < clean.size(); ++f) EXPECT_EQ(LargestDifference(clean[f], dirty[f]), 0) << "frame " << f;

  // The renderbuffer and the four inputs are freed only after both lives have ended.
  glDeleteRenderbuffers(1, &hostRenderbuffer);
  glDeleteTextures(static_cast<GLsizei>(inputs.size()), inputs.data());
}

}  // namespace
