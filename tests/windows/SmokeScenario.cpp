/*
 * Drives one plugin instance through a host's whole life over plugMain and hands back the last
 * rendered frame so the Windows and Linux pictures can be compared. RunSmoke initialises, builds
 * HostGL (a framebuffer with a colour texture plus an input texture), instantiates with that
 * framebuffer bound, checks display names, applies SmokeSettings and renders kFrames frames
 * through FF_PROCESS_OPENGL. It then reads the picture, de-instantiates and de-initialises. After
 * instantiate, after every process call and after de-instantiate, ExpectHostState checks that the
 * host framebuffer is still bound and that no GL error is pending. Compare, WriteRaw and ReadRaw
 * work on the returned RGBA bytes.
 */
#include "tests/windows/SmokeScenario.h"

#include <glad/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/HostParamTable.h"
#include "tests/support/KeyedFigure.h"
#include "tests/windows/PlugCalls.h"

namespace vexsmoke {

namespace {

// The host's side of the GL: its framebuffer with a colour texture, and the input
// texture it hands the plugin.
struct HostGL {
  // The host framebuffer name. ExpectHostState holds both bindings to it after every plugin call.
  GLuint fbo = 0;
  GLuint colour = 0;
  // Receives the keyed figure each frame and goes to the plugin as its only input texture.
  GLuint input = 0;

  // Completeness is checked while the new framebuffer is still bound, before the input texture is
  // made. Returns false when the framebuffer is incomplete or a GL error is pending. The host
  // framebuffer is left bound.
  bool Create() {
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenTextures(1, &input);
    glBindTexture(GL_TEXTURE_2D, input);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return complete && glGetError() == GL_NO_ERROR;
  }
  // GL_FRAMEBUFFER sets the draw and the read binding together, which are the two bindings
  // ExpectHostState checks.
  void Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kWidth, kHeight);
  }
  // rgba must hold kWidth*kHeight*4 bytes (160*90*4 = 57600). An unpack alignment of 1 reads the
  // rows tightly packed.
  void Upload(const std::vector<uint8_t>& rgba) const {
    glBindTexture(GL_TEXTURE_2D, input);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  // Binds only the read framebuffer. The rows come back bottom row first.
  std::vector<uint8_t> Read() const {
    std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  }
  void Release() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &colour);
    glDeleteTextures(1, &input);
    fbo = colour = input = 0;
  }
};

// What a host expects back after each call: its framebuffer still bound for
// drawing and reading, and no GL error left pending.
void ExpectHostState(const HostGL& host, const std::string& after, CheckLog& log) {
  GLint draw = -1, read = -1;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  log.ExpectEq(draw, static_cast<GLint>(host.fbo), "draw framebuffer after " + after);
  log.ExpectEq(read, static_cast<GLint>(host.fbo), "read framebuffer after " + after);
  log.ExpectEq(static_cast<unsigned>(glGetError()), static_cast<unsigned>(GL_NO_ERROR), "GL error after " + after);
}

// The figure crosses the frame from left to right over the clip, so the motion
// and inertia passes have something to follow.
float FigureX(int frame) { return 0.3f + 0.4f * static_cast<float>(frame) / (kFrames - 1); }

// Each table row's index is its parameter number. Passing 63 as the size keeps the last byte of
// the zeroed 64-byte buffer as the string's end.
void ExpectDisplayNames(const PlugCalls& plug, ffgl::FFInstanceID instance, CheckLog& log) {
  const auto& rows = vextest::HostParamTable();
  for (uint32_t i = 0; i < rows.size(); ++i) {
    char buffer[64] = {};
    ffgl::GetStringStruct request{i, buffer, sizeof buffer - 1};
    log.Expect(plug.Ok(plug.Ptr(ffgl::FF_GET_PARAMETER_DISPLAY_NAME, &request, instance)),
               std::string("display name query of ") + rows[i].name);
    log.ExpectEq(std::string(buffer), std::string(rows[i].display), std::string("display name of ") + rows[i].name);
  }
}

void RenderFrames(const PlugCalls& plug, ffgl::FFInstanceID instance, const HostGL& host, CheckLog& log) {
  for (int frame = 0; frame < kFrames; ++frame) {
    const std::string at = " (frame " + std::to_string(frame) + ")";
    // Frame 15 is 0.5 s, which gives a beat phase of fmod(0.25, 1) = 0.25. The last frame, 29, is
    // about 0.967 s.
    const double seconds = frame / 30.0;
    log.Expect(plug.Ok(plug.Ptr(ffgl::FF_SET_TIME, &seconds, instance)), "set time" + at);
    const ffgl::SetBeatinfoStruct beat{120.0f, std::fmod(static_cast<float>(seconds) * 0.5f, 1.0f)};
    log.Expect(plug.Ok(plug.Ptr(ffgl::FF_SET_BEATINFO, &beat, instance)), "set beat info" + at);

    host.Upload(vextest::KeyedEllipse(kWidth, kHeight, FigureX(frame), 0.15f, 0.35f));
    host.Bind();
    // Cleared to transparent black, so any alpha that CoveredShare counts comes only from this
    // frame's process call.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    ffgl::FFGLTextureStruct texture{kWidth, kHeight, kWidth, kHeight, host.input};
    ffgl::FFGLTextureStruct* inputs[] = {&texture};
    // Passes one input texture and names the host framebuffer as the output.
    ffgl::ProcessOpenGLStruct process{1, inputs, host.fbo};
    log.Expect(plug.Ok(plug.Ptr(ffgl::FF_PROCESS_OPENGL, &process, instance)), "process" + at);
    ExpectHostState(host, "process" + at, log);
  }
}

// Share of pixels with any coverage: two empty pictures would compare equal, so the
// run must have drawn something where the figure is.
double CoveredShare(const std::vector<uint8_t>& rgba) {
  size_t covered = 0;
  // Alpha is every fourth byte, starting at index 3. A full frame of 57600 bytes is 14400 pixels,
  // so a share above 0.05 needs more than 720 covered pixels.
  for (size_t i = 3; i < rgba.size(); i += 4) covered += rgba[i] > 0 ? 1 : 0;
  return rgba.empty() ? 0.0 : static_cast<double>(covered) / (rgba.size() / 4);
}

}  // namespace

const std::vector<Setting>& SmokeSettings() {
  // Mode Both, a stronger Glow and some Volume_3D: fill, outline glow, dots and the
  // volume shading all reach the picture.
  static const std::vector<Setting> settings = {{0, 2.0f}, {4, 0.5f}, {3, 0.8f}};
  return settings;
}

void UseHostClock() {
#if defined(_WIN32)
  _putenv_s("FX_DEMO_CLOCK", "1");
#else
  setenv("FX_DEMO_CLOCK", "1", 1);
#endif
}

std::vector<uint8_t> RunSmoke(ffgl::PlugMainFunc plugMain, CheckLog& log) {
  PlugCalls plug(plugMain);
  // If initialise fails, no GL object is made and the result is empty.
  if (!log.Expect(plug.Ok(plug.Int(ffgl::FF_INITIALISE_V2, 0)), "initialise (code 34)")) return {};

  HostGL host;
  if (!log.Expect(host.Create(), "host framebuffer and input texture")) return {};
  // Bound before instantiation, so the plugin finds the host framebuffer current and can be held
  // to leaving it so.
  host.Bind();
  const ffgl::FFGLViewportStruct viewport{0, 0, kWidth, kHeight};
  void* instance = plug.Ptr(ffgl::FF_INSTANTIATE_GL, &viewport).PointerValue;
  std::vector<uint8_t> picture;
  if (log.Expect(!PlugCalls::IsFailPointer(instance), "instantiate with GL (code 18)")) {
    ExpectHostState(host, "instantiate", log);
    ExpectDisplayNames(plug, instance, log);
    for (const Setting& s : SmokeSettings()) {
      ffgl::SetParameterStruct set{s.index, {}};
      // The pointer is cleared first so the upper bytes are zero, as in PlugCalls::Int. The float
      // travels as its bit pattern.
      set.NewParameterValue.PointerValue = nullptr;
      set.NewParameterValue.UIntValue = PlugCalls::AsBits(s.value);
      log.Expect(plug.Ok(plug.Ptr(ffgl::FF_SET_PARAMETER, &set, instance)),
                 "set parameter " + std::to_string(s.index));
    }
    RenderFrames(plug, instance, host, log);
    // Read after the last frame and before de-instantiation, while the instance's output is still
    // in the framebuffer.
    picture = host.Read();
    log.Expect(CoveredShare(picture) > 0.05, "the look covers the figure in the last frame");
    // Restores both bindings and the viewport before control goes back to the plugin.
    host.Bind();
    log.Expect(plug.Ok(plug.Int(ffgl::FF_DEINSTANTIATE_GL, 0, instance)), "de-instantiate (code 19)");
    ExpectHostState(host, "de-instantiate", log);
  }
  // Runs whether or not instantiation succeeded, because initialise did succeed.
  log.Expect(plug.Ok(plug.Int(ffgl::FF_DEINITIALISE, 0)), "de-initialise (code 2)");
  host.Release();
  return picture;
}

ImageDiff Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  ImageDiff d;
  // A size mismatch or an empty input scores the worst possible 255 on both measures.
  if (a.size() != b.size() || a.empty()) {
    d.max = 255;
    d.mean = 255;
    return d;
  }
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int diff = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    d.max = diff > d.max ? diff : d.max;
    sum += diff;
  }
  // Example: a={10,20} and b={13,20} give diffs 3 and 0, so max is 3 and mean is 1.5.
  d.mean = sum / static_cast<double>(a.size());
  return d;
}

bool WriteRaw(const std::string& path, const std::vector<uint8_t>& rgba) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
  return static_cast<bool>(out);
}

bool ReadRaw(const std::string& path, std::vector<uint8_t>* rgba) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  rgba->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // True only for exactly 57600 bytes. On a wrong size, the bytes that were read remain in rgba.
  return rgba->size() == static_cast<size_t>(kWidth) * kHeight * 4;
}

}  // namespace vexsmoke
