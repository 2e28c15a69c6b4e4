/*
 * Holds one process-wide EGL context, made on the first EnsureGL and made current again whenever
 * another context has taken over, plus GL helpers for tests: texture upload and readback,
 * offscreen targets, shader linking, a fullscreen draw, a live-object count and a check of the
 * state a host expects back. The texture and target helpers save the bindings they touch and
 * restore them, so they can run between plugin calls without changing what CheckHostState
 * inspects. Linked programs put vPosition on attribute 0 and vUV on 1, matching the layout of the
 * quad's vertex array.
 */
#include "tests/support/GLTestContext.h"

#include <EGL/egl.h>

#include <sstream>

#include "gl/ContextIdentity.h"
#include "host/EglContext.h"

namespace vextest {

namespace {
// A function-local static, so the context is built on the first call and lives until the process
// exits.
vexhost::EglContext& SharedContext() {
  static vexhost::EglContext context;
  return context;
}
}  // namespace

bool EnsureGL() {
  // Creation is tried once; a failure is reported to the running test once, and every later call
  // returns false without retrying.
  static bool ok = [] {
    std::string error;
    if (!SharedContext().Create(&error)) {
      ADD_FAILURE() << "headless GL context: " << error;
      return false;
    }
    return true;
  }();
  if (!ok) return false;
  // Another context, such as one a test made to share with this one, may be current, so the shared
  // one is made current again only then.
  if (eglGetCurrentContext() != SharedContext().Handle()) return SharedContext().MakeCurrent();
  return true;
}

void* SharedContextHandle() { return SharedContext().Handle(); }

vexhost::EglContext& SharedEglContext() { return SharedContext(); }

// data may be null to allocate storage without contents; the upload format is always RGBA and
// internalFormat picks how it is stored.
static GLuint MakeTexture(int width, int height, GLenum internalFormat, GLenum type, const void* data) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  GLint prevTex = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTex);
  glBindTexture(GL_TEXTURE_2D, tex);
  GLint prevAlign = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &prevAlign);
  // Rows are read as tightly packed; the previous alignment is put back right after the upload.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, type, data);
  glPixelStorei(GL_UNPACK_ALIGNMENT, prevAlign);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Restores the 2D binding of the active unit so callers see no change.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prevTex));
  return tex;
}

GLuint MakeTextureRGBA8(int width, int height, const std::vector<uint8_t>& rgba) {
  return MakeTexture(width, height, GL_RGBA8, GL_UNSIGNED_BYTE, rgba.empty() ? nullptr : rgba.data());
}

GLuint MakeTextureFloat(int width, int height, const std::vector<float>& rgba, GLenum internalFormat) {
  return MakeTexture(width, height, internalFormat, GL_FLOAT, rgba.empty() ? nullptr : rgba.data());
}

std::vector<float> ReadTextureFloat(GLuint texture, int width, int height) {
  // Four components per pixel; width is widened to size_t before multiplying, so the product is
  // computed in size_t rather than int.
  std::vector<float> out(static_cast<size_t>(width) * height * 4);
  GLint prev = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &prev);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, out.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prev));
  return out;
}

std::vector<uint8_t> ReadTextureRGBA8(GLuint texture, int width, int height) {
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
  GLint prev = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &prev);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prev));
  return out;
}

bool Target::Create(int w, int h, GLenum internalFormat) {
  width = w;
  height = h;
  // The upload type follows the format: bytes for GL_RGBA8, floats for any other, with no initial
  // contents.
  texture = MakeTexture(w, h, internalFormat, internalFormat == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_FLOAT, nullptr);
  GLint prevDraw = 0, prevRead = 0;
  // Draw and read bindings are saved separately because binding GL_FRAMEBUFFER sets both at once.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &prevDraw);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prevRead);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  // Completeness is checked while the new framebuffer is bound; on failure the fbo and texture
  // still exist, and Release deletes them.
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(prevDraw));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(prevRead));
  return ok;
}

void Target::Release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (texture) glDeleteTextures(1, &texture);
  // Zeroing the names makes a second Release do nothing.
  fbo = texture = 0;
}

std::vector<float> Target::ReadFloat() const { return ReadTextureFloat(texture, width, height); }
std::vector<uint8_t> Target::ReadRGBA8() const { return ReadTextureRGBA8(texture, width, height); }

static GLuint Compile(GLenum stage, const std::string& source, std::string* log) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // At least one byte, so data() is writable even when the driver reports an empty log.
    std::string text(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetShaderInfoLog(shader, len, nullptr, text.data());
    // Errors are appended with a stage prefix, so a failing vertex and a failing fragment shader
    // both appear in one log.
    if (log) *log += (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + text;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string* log) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  // Both stages are compiled before this check, so the log collects errors from each.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Locations are fixed before linking so that they match the attribute layout DrawFullscreenQuad
  // sets up.
  glBindAttribLocation(program, 0, "vPosition");
  glBindAttribLocation(program, 1, "vUV");
  glLinkProgram(program);
  // Shaders are flagged for deletion after the link; the program keeps them alive while they stay
  // attached.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
    std::string text(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetProgramInfoLog(program, len, nullptr, text.data());
    if (log) *log += "link: " + text;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

const std::string& FullscreenVertexSource() {
  static const std::string source = R"(#version 410 core
layout(location = 0) in vec4 vPosition;
layout(location = 1) in vec2 vUV;
out vec2 uv;
void main() { gl_Position = vPosition; uv = vUV; }
)";
  return source;
}

void DrawFullscreenQuad() {
  // One VAO for the whole binary: the shared context lives as long as the process.
  static GLuint vao = 0, vbo = 0;
  if (!vao) {
    // Six vertices for two triangles, five floats each: two of UV, then three of position, as the
    // attribute pointers below read them.
    const float data[] = {0, 1, -1, 1, 0, 1, 1, 1, 1, 0, 0, 0, -1, -1, 0,
                          0, 0, -1, -1, 0, 1, 1, 1, 1, 0, 1, 0, 1, -1, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(data), data, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Stride of five floats; position starts two floats (8 bytes) into each vertex, after the UV.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    // The vertex array has already recorded the buffer for both attributes, so unbinding it keeps
    // GL_ARRAY_BUFFER_BINDING at 0, as CheckHostState expects.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  glBindVertexArray(vao);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  // Vertex array 0 afterwards, as CheckHostState requires.
  glBindVertexArray(0);
}

GLObjectCounts CountLiveObjects(GLuint maxName) {
  // The kit marks a context it meets with two probe objects that stay while it works
  // there: learnt before the count, they are in every count of the test.
  ffglkit::CurrentContext();
  GLObjectCounts c;
  // Probes each name from 1 to maxName; objects whose names are above maxName are not counted.
  for (GLuint n = 1; n <= maxName; ++n) {
    if (glIsTexture(n)) ++c.textures;
    if (glIsFramebuffer(n)) ++c.framebuffers;
    if (glIsProgram(n)) ++c.programs;
    if (glIsBuffer(n)) ++c.buffers;
    if (glIsVertexArray(n)) ++c.vertexArrays;
    if (glIsQuery(n)) ++c.queries;
  }
  return c;
}

std::string CheckHostState(GLuint expectedFbo, const GLint expectedViewport[4]) {
  std::ostringstream out;
  // Appends name, value and wanted value to the report for each mismatch, so one call can list
  // several differences.
  auto expect = [&](GLenum pname, GLint want, const char* name) {
    GLint v = 0;
    glGetIntegerv(pname, &v);
    if (v != want) out << name << "=" << v << " (want " << want << ") ";
  };
  expect(GL_DRAW_FRAMEBUFFER_BINDING, static_cast<GLint>(expectedFbo), "draw framebuffer");
  expect(GL_READ_FRAMEBUFFER_BINDING, static_cast<GLint>(expectedFbo), "read framebuffer");
  expect(GL_CURRENT_PROGRAM, 0, "program");
  expect(GL_VERTEX_ARRAY_BINDING, 0, "vertex array");
  expect(GL_ARRAY_BUFFER_BINDING, 0, "array buffer");
  expect(GL_ELEMENT_ARRAY_BUFFER_BINDING, 0, "element buffer");
  expect(GL_UNIFORM_BUFFER_BINDING, 0, "uniform buffer");
  GLint blockBuffer = 0;
  // The indexed binding of point 0 is separate from the generic GL_UNIFORM_BUFFER binding checked
  // above, so both are read.
  glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &blockBuffer);
  if (blockBuffer != 0) out << "uniform buffer on binding point 0=" << blockBuffer << " (want 0) ";
  expect(GL_PIXEL_PACK_BUFFER_BINDING, 0, "pack buffer");
  expect(GL_PIXEL_UNPACK_BUFFER_BINDING, 0, "unpack buffer");
  GLint vp[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, vp);
  // A null expectedViewport skips the viewport check.
  if (expectedViewport && (vp[0] != expectedViewport[0] || vp[1] != expectedViewport[1] ||
                           vp[2] != expectedViewport[2] || vp[3] != expectedViewport[3]))
    out << "viewport=" << vp[0] << "," << vp[1] << "," << vp[2] << "," << vp[3] << " ";
  GLint active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  // Checking each unit's 2D binding requires switching the active unit, so the original unit is
  // restored after the loop.
  for (int unit = 0; unit < 16; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    GLint t = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &t);
    if (t != 0) out << "texture unit " << unit << " holds " << t << " ";
  }
  glActiveTexture(static_cast<GLenum>(active));
  // Reported only after the restore, so the check leaves the active unit as it found it.
  if (active != GL_TEXTURE0) out << "active texture unit " << (active - GL_TEXTURE0) << " ";
  if (glIsEnabled(GL_BLEND)) out << "blend on ";
  if (glIsEnabled(GL_DEPTH_TEST)) out << "depth test on ";
  if (glIsEnabled(GL_CULL_FACE)) out << "culling on ";
  if (glIsEnabled(GL_SCISSOR_TEST)) out << "scissor on ";
  return out.str();
}

}  // namespace vextest
