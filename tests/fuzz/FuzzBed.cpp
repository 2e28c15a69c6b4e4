/*
 * Builds the fuzzer's host once, on first use of TheBed: a headless context, a host framebuffer
 * over an RGBA8 texture, four input textures and an anchor instance made through plugMain. Build
 * marks any failure by leaving hostFbo at 0, which is what Ready reads. Around each plugin call,
 * BindHost restores the framebuffer and viewport the Bed records, and ExpectHostState afterwards
 * compares the context against those values and traps on any difference.
 */
#include "tests/fuzz/FuzzBed.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ffgl/FfglAbi.h"
#include "host/HostStateCheck.h"

extern "C" ffgl::FFMixed plugMain(uint32_t functionCode, ffgl::FFMixed inputValue, ffgl::FFInstanceID instanceID);

namespace fuzzbed {

namespace {

GLuint MakeTexture(GLenum target, GLenum internalFormat, GLenum type, int w, int h, const void* pixels) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(target, tex);
  // A 3D texture gets depth 2 and a cube map square w-by-w faces, both without data. Only the 2D
  // branch uploads pixels and sets a linear min filter, so it is complete without mipmaps.
  if (target == GL_TEXTURE_3D) {
    glTexImage3D(target, 0, static_cast<GLint>(internalFormat), w, h, 2, 0, GL_RGBA, type, nullptr);
  } else if (target == GL_TEXTURE_CUBE_MAP) {
    for (int face = 0; face < 6; ++face)
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, static_cast<GLint>(internalFormat), w, w, 0, GL_RGBA, type,
                   nullptr);
  } else {
    glTexImage2D(target, 0, static_cast<GLint>(internalFormat), w, h, 0, GL_RGBA, type, pixels);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  glBindTexture(target, 0);
  return tex;
}

// A keyed disc, premultiplied, so frames have a silhouette to work on.
std::vector<uint8_t> Disc(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Pixel centres are normalised to -0.5..0.5 on each axis, so the disc is an ellipse in
      // pixels. For a 40x30 input, radius sqrt(0.1), about 0.316 of each side, gives roughly 25 by
      // 19 pixels.
      const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
      if (dx * dx + dy * dy > 0.1f) continue;
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      // Colour varies with x and y so that shifts show, and it never exceeds alpha 255, so the
      // texels stay validly premultiplied. Texels outside the disc stay all zero.
      p[0] = static_cast<uint8_t>(100 + (x * 7) % 120);
      p[1] = 160;
      p[2] = static_cast<uint8_t>(60 + (y * 5) % 100);
      p[3] = 255;
    }
  return px;
}

// Declared ahead because Build calls it before its definition.
bool MakeAnchor(Bed& bed);

bool Build(Bed& bed) {
  std::string error;
  if (!bed.context.Create(&error)) {
    std::fprintf(stderr, "fuzz: no headless GL context: %s\n", error.c_str());
    return false;
  }
  bed.hostTexture = MakeTexture(GL_TEXTURE_2D, GL_RGBA8, GL_UNSIGNED_BYTE, bed.hostWidth, bed.hostHeight, nullptr);
  glGenFramebuffers(1, &bed.hostFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, bed.hostFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bed.hostTexture, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::fprintf(stderr, "fuzz: the host framebuffer is incomplete\n");
    // Zeroing hostFbo, without deleting it, is how a failed build makes Ready false.
    bed.hostFbo = 0;
    return false;
  }
  const std::vector<uint8_t> disc = Disc(bed.inputWidth, bed.inputHeight);
  bed.texture2D = MakeTexture(GL_TEXTURE_2D, GL_RGBA8, GL_UNSIGNED_BYTE, bed.inputWidth, bed.inputHeight, disc.data());
  bed.textureFloat = MakeTexture(GL_TEXTURE_2D, GL_RGBA16F, GL_FLOAT, bed.inputWidth, bed.inputHeight, nullptr);
  bed.texture3D = MakeTexture(GL_TEXTURE_3D, GL_RGBA8, GL_UNSIGNED_BYTE, 8, 8, nullptr);
  bed.textureCube = MakeTexture(GL_TEXTURE_CUBE_MAP, GL_RGBA8, GL_UNSIGNED_BYTE, 8, 8, nullptr);
  bed.BindHost();
  // Drains every GL error the setup left pending before the first plugin call.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (!MakeAnchor(bed)) {
    std::fprintf(stderr, "fuzz: the plugin does not instantiate in the headless context\n");
    bed.hostFbo = 0;
    return false;
  }
  return true;
}

ffgl::FFMixed Ptr(const void* p) {
  ffgl::FFMixed m;
  m.PointerValue = const_cast<void*>(p);
  return m;
}

// An instance that lives for the whole run, as the effect on another layer would:
// it keeps the linked programs (including the lazily compiled ones, which its two
// frames need) in the shared cache, so the fuzzer's own instances cost a cache hit
// instead of a compile. The fuzzer never hands its id to plugMain.
bool MakeAnchor(Bed& bed) {
  const ffgl::FFGLViewportStruct viewport{0, 0, static_cast<uint32_t>(bed.hostWidth), static_cast<uint32_t>(bed.hostHeight)};
  void* anchor = plugMain(ffgl::FF_INSTANTIATE_GL, Ptr(&viewport), nullptr).PointerValue;
  // Both null and 0xFFFFFFFF count as a failed instantiation, the same test Track applies to the
  // fuzzer's own instances.
  if (anchor == nullptr || reinterpret_cast<uintptr_t>(anchor) == 0xFFFFFFFFu) return false;
  auto set = [&](uint32_t index, float value) {
    ffgl::SetParameterStruct record{index, {}};
    // The float's bits go into UIntValue unchanged.
    std::memcpy(&record.NewParameterValue.UIntValue, &value, sizeof value);
    plugMain(ffgl::FF_SET_PARAMETER, Ptr(&record), anchor);
  };
  constexpr uint32_t kMotionMode = 6, kMaterial = 14, kRenderScale = 20;
  ffgl::FFGLTextureStruct input{static_cast<uint32_t>(bed.inputWidth), static_cast<uint32_t>(bed.inputHeight),
                                static_cast<uint32_t>(bed.inputWidth), static_cast<uint32_t>(bed.inputHeight), bed.texture2D};
  ffgl::FFGLTextureStruct* inputs[1] = {&input};
  ffgl::ProcessOpenGLStruct process{1, inputs, bed.hostFbo};
  set(kMotionMode, 1.0f);
  set(kRenderScale, 3.0f);
  // The binding is restored before each frame, as a host would do, but the state is checked only
  // after the second frame.
  bed.BindHost();
  plugMain(ffgl::FF_PROCESS_OPENGL, Ptr(&process), anchor);
  set(kMaterial, 1.0f);
  bed.BindHost();
  plugMain(ffgl::FF_PROCESS_OPENGL, Ptr(&process), anchor);
  bed.ExpectHostState(ffgl::FF_PROCESS_OPENGL);
  // Returns true whatever the two frames returned; only a host-state leak stops the build, by
  // trapping.
  return true;
}

}  // namespace

// Only records the viewport; it takes effect at the next BindHost and becomes what ExpectHostState
// requires.
void Bed::SetViewport(int width, int height) {
  viewport[0] = 0;
  viewport[1] = 0;
  viewport[2] = width;
  viewport[3] = height;
}

void Bed::BindHost() const {
  glBindFramebuffer(GL_FRAMEBUFFER, hostFbo);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void Bed::ExpectHostState(uint32_t code) const {
  vexhost::HostGLState expected;
  expected.framebuffer = hostFbo;
  // The expected state covers only the framebuffer binding and the viewport.
  for (int i = 0; i < 4; ++i) expected.viewport[i] = viewport[i];
  const std::vector<std::string> leaks = vexhost::CheckHostState(expected);
  if (leaks.empty()) return;
  for (const std::string& leak : leaks) std::fprintf(stderr, "fuzz: after code %u: %s\n", code, leak.c_str());
  // Aborts the process so that libFuzzer reports a crash and keeps the input.
  __builtin_trap();
}

Bed& TheBed() {
  static Bed bed;
  // A static local runs Build exactly once, even when it fails. Later calls get the same bed, with
  // hostFbo left at 0.
  static const bool built = Build(bed);
  (void)built;
  return bed;
}

}  // namespace fuzzbed
