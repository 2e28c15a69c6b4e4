/*
 * Compares the current GL state with what the host expects after a plugin call, and puts it back.
 * CheckHostState runs five checks in a fixed order: pending errors, object bindings, texture
 * units, raster state, then the host's framebuffer and viewport. Each check appends one readable
 * line per difference, and the errors its own queries raise are drained at the end.
 * RestoreHostState resets the same items using the same tables, so the two stay in step.
 * LeakReport::Check joins them: it counts every leak, prints each distinct line once unless quiet,
 * and restores only when something differed.
 */
#include "host/HostStateCheck.h"

#include <cstdio>
#include <string>

namespace vexhost {

namespace {

// Pairs a GL enum with the text that a leak line prints for it.
struct NamedEnum {
  GLenum value;
  const char* name;
};

// Each entry is the query for one target's binding, printed under the target's name.
// RestoreHostState reads this table and kTextureTargets with the same index, so the two must list
// targets in the same order.
const NamedEnum kTextureBindings[] = {
    {GL_TEXTURE_BINDING_1D, "GL_TEXTURE_1D"},
    {GL_TEXTURE_BINDING_2D, "GL_TEXTURE_2D"},
    {GL_TEXTURE_BINDING_3D, "GL_TEXTURE_3D"},
    {GL_TEXTURE_BINDING_1D_ARRAY, "GL_TEXTURE_1D_ARRAY"},
    {GL_TEXTURE_BINDING_2D_ARRAY, "GL_TEXTURE_2D_ARRAY"},
    {GL_TEXTURE_BINDING_RECTANGLE, "GL_TEXTURE_RECTANGLE"},
    {GL_TEXTURE_BINDING_CUBE_MAP, "GL_TEXTURE_CUBE_MAP"},
    {GL_TEXTURE_BINDING_CUBE_MAP_ARRAY, "GL_TEXTURE_CUBE_MAP_ARRAY"},
    {GL_TEXTURE_BINDING_BUFFER, "GL_TEXTURE_BUFFER"},
    {GL_TEXTURE_BINDING_2D_MULTISAMPLE, "GL_TEXTURE_2D_MULTISAMPLE"},
    {GL_TEXTURE_BINDING_2D_MULTISAMPLE_ARRAY, "GL_TEXTURE_2D_MULTISAMPLE_ARRAY"},
};
// The bind targets that match kTextureBindings entry by entry, used to unbind on restore.
const GLenum kTextureTargets[] = {
    GL_TEXTURE_1D,       GL_TEXTURE_2D,       GL_TEXTURE_3D,
    GL_TEXTURE_1D_ARRAY, GL_TEXTURE_2D_ARRAY, GL_TEXTURE_RECTANGLE,
    GL_TEXTURE_CUBE_MAP, GL_TEXTURE_CUBE_MAP_ARRAY, GL_TEXTURE_BUFFER,
    GL_TEXTURE_2D_MULTISAMPLE, GL_TEXTURE_2D_MULTISAMPLE_ARRAY,
};

// binding is what glGetIntegerv reads for the check; target is what glBindBuffer clears on
// restore.
struct BufferBinding {
  GLenum binding;
  GLenum target;
  const char* name;
};
// The element array buffer is not listed because its binding belongs to the bound vertex array; it
// is handled on its own.
const BufferBinding kBufferBindings[] = {
    {GL_ARRAY_BUFFER_BINDING, GL_ARRAY_BUFFER, "GL_ARRAY_BUFFER"},
    {GL_UNIFORM_BUFFER_BINDING, GL_UNIFORM_BUFFER, "GL_UNIFORM_BUFFER"},
    {GL_PIXEL_PACK_BUFFER_BINDING, GL_PIXEL_PACK_BUFFER, "GL_PIXEL_PACK_BUFFER"},
    {GL_PIXEL_UNPACK_BUFFER_BINDING, GL_PIXEL_UNPACK_BUFFER, "GL_PIXEL_UNPACK_BUFFER"},
    {GL_DRAW_INDIRECT_BUFFER_BINDING, GL_DRAW_INDIRECT_BUFFER, "GL_DRAW_INDIRECT_BUFFER"},
    {GL_TRANSFORM_FEEDBACK_BUFFER_BINDING, GL_TRANSFORM_FEEDBACK_BUFFER, "GL_TRANSFORM_FEEDBACK_BUFFER"},
};

// Capabilities that must be off, with the reason a host cares in the name.
const NamedEnum kDisabledCaps[] = {
    {GL_CULL_FACE, "GL_CULL_FACE"},       {GL_BLEND, "GL_BLEND"},
    {GL_DEPTH_TEST, "GL_DEPTH_TEST"},     {GL_SCISSOR_TEST, "GL_SCISSOR_TEST"},
    {GL_STENCIL_TEST, "GL_STENCIL_TEST"},
};

// v starts at 0, so a query that writes nothing reads as nothing bound.
GLint GetInt(GLenum name) {
  GLint v = 0;
  glGetIntegerv(name, &v);
  return v;
}

// Names the values the raster checks compare. Any other value prints as hex padded to four digits;
// 16 bytes hold "0x", eight digits and the terminator.
std::string EnumName(GLint v) {
  switch (v) {
    case GL_ONE: return "GL_ONE";
    case GL_ZERO: return "GL_ZERO";
    case GL_SRC_ALPHA: return "GL_SRC_ALPHA";
    case GL_ONE_MINUS_SRC_ALPHA: return "GL_ONE_MINUS_SRC_ALPHA";
    case GL_FUNC_ADD: return "GL_FUNC_ADD";
    case GL_FUNC_SUBTRACT: return "GL_FUNC_SUBTRACT";
    case GL_FUNC_REVERSE_SUBTRACT: return "GL_FUNC_REVERSE_SUBTRACT";
    case GL_MIN: return "GL_MIN";
    case GL_MAX: return "GL_MAX";
    case GL_LESS: return "GL_LESS";
    case GL_LEQUAL: return "GL_LEQUAL";
    case GL_ALWAYS: return "GL_ALWAYS";
    case GL_CCW: return "GL_CCW";
    case GL_CW: return "GL_CW";
    case GL_FILL: return "GL_FILL";
    case GL_LINE: return "GL_LINE";
    case GL_POINT: return "GL_POINT";
    default: {
      char buf[16];
      std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(v));
      return buf;
    }
  }
}

// Covers the core codes that glGetError reports; anything else gets a generic phrase.
const char* ErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "an unknown GL error";
  }
}

// Adds a line only on a mismatch and names both values, e.g. "GL_DEPTH_FUNC is GL_LEQUAL (expected
// GL_LESS)".
void ExpectEnum(std::vector<std::string>* out, const char* what, GLint actual, GLint expected) {
  if (actual != expected) out->push_back(std::string(what) + " is " + EnumName(actual) + " (expected " + EnumName(expected) + ")");
}

// Every unit up to the combined image-unit limit, as hosts check it.
GLint TextureUnitCount() { return GetInt(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS); }

}  // namespace

namespace {

// Errors first: the queries that follow must not be blamed for the plugin's.
void CheckPendingErrors(std::vector<std::string>* leaks) {
  // At most eight pending errors are read and reported, so the loop ends even if glGetError keeps
  // returning errors.
  for (int guard = 0; guard < 8; ++guard) {
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    leaks->push_back(std::string(ErrorName(e)) + " is pending (the plugin left a GL error behind)");
  }
}

void CheckObjectBindings(std::vector<std::string>* leaks) {
  // Zero is the default binding, so only a nonzero name is reported, with its number.
  if (GLint p = GetInt(GL_CURRENT_PROGRAM)) leaks->push_back("program " + std::to_string(p) + " is current (expected 0)");
  if (GLint v = GetInt(GL_VERTEX_ARRAY_BINDING))
    leaks->push_back("vertex array " + std::to_string(v) + " is bound (expected 0)");
  // One line per buffer target that still has a buffer bound.
  for (const BufferBinding& b : kBufferBindings)
    if (GLint v = GetInt(b.binding))
      leaks->push_back(std::string(b.name) + " has buffer " + std::to_string(v) + " bound (expected 0)");
  // With vertex array 0 bound this is the default array's element buffer.
  if (GetInt(GL_VERTEX_ARRAY_BINDING) == 0)
    if (GLint v = GetInt(GL_ELEMENT_ARRAY_BUFFER_BINDING))
      leaks->push_back("GL_ELEMENT_ARRAY_BUFFER has buffer " + std::to_string(v) + " bound (expected 0)");
}

void CheckTextureUnits(std::vector<std::string>* leaks) {
  // The active unit is read before the scan, because the scan switches units; it is put back after
  // the scan.
  const GLint active = GetInt(GL_ACTIVE_TEXTURE);
  // The difference gives the unit index, e.g. GL_TEXTURE0 + 3 prints "texture unit 3".
  if (active != GL_TEXTURE0)
    leaks->push_back("texture unit " + std::to_string(active - GL_TEXTURE0) + " is active (expected unit 0)");
  const GLint units = TextureUnitCount();
  // Every unit up to the combined limit and every target on it, e.g. "GL_TEXTURE_2D on unit 2 has
  // texture 5 bound (expected 0)".
  for (GLint unit = 0; unit < units; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    for (const NamedEnum& t : kTextureBindings)
      if (GLint v = GetInt(t.value))
        leaks->push_back(std::string(t.name) + " on unit " + std::to_string(unit) + " has texture " +
                         std::to_string(v) + " bound (expected 0)");
  }
  // Leaves active whichever unit the plugin chose, so the check itself changes nothing;
  // RestoreHostState is what returns to unit 0.
  glActiveTexture(static_cast<GLenum>(active));
}

void CheckRasterState(std::vector<std::string>* leaks) {
  // There is room for the two values the query may write, but only the first is compared.
  GLint polygon[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_POLYGON_MODE, polygon);
  ExpectEnum(leaks, "GL_POLYGON_MODE", polygon[0], GL_FILL);
  for (const NamedEnum& cap : kDisabledCaps)
    if (glIsEnabled(cap.value)) leaks->push_back(std::string(cap.name) + " is enabled (expected disabled)");
  // The remaining checks compare against OpenGL's initial values: counter-clockwise front faces,
  // additive blending, source factor ONE, destination factor ZERO and depth function LESS.
  ExpectEnum(leaks, "GL_FRONT_FACE", GetInt(GL_FRONT_FACE), GL_CCW);
  ExpectEnum(leaks, "GL_BLEND_EQUATION_RGB", GetInt(GL_BLEND_EQUATION_RGB), GL_FUNC_ADD);
  ExpectEnum(leaks, "GL_BLEND_EQUATION_ALPHA", GetInt(GL_BLEND_EQUATION_ALPHA), GL_FUNC_ADD);
  ExpectEnum(leaks, "GL_BLEND_SRC_RGB", GetInt(GL_BLEND_SRC_RGB), GL_ONE);
  ExpectEnum(leaks, "GL_BLEND_SRC_ALPHA", GetInt(GL_BLEND_SRC_ALPHA), GL_ONE);
  ExpectEnum(leaks, "GL_BLEND_DST_RGB", GetInt(GL_BLEND_DST_RGB), GL_ZERO);
  ExpectEnum(leaks, "GL_BLEND_DST_ALPHA", GetInt(GL_BLEND_DST_ALPHA), GL_ZERO);
  ExpectEnum(leaks, "GL_DEPTH_FUNC", GetInt(GL_DEPTH_FUNC), GL_LESS);
  // Starts as on, so a query that writes nothing reports no leak; the colour mask below does the
  // same.
  GLboolean depthMask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  if (!depthMask) leaks->push_back("GL_DEPTH_WRITEMASK is off (expected on)");
  GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
  if (!colourMask[0] || !colourMask[1] || !colourMask[2] || !colourMask[3])
    leaks->push_back("GL_COLOR_WRITEMASK does not write every channel (expected all four)");
}

// Formats as "x,y wxh", e.g. {0, 0, 1920, 1080} gives "0,0 1920x1080".
std::string ViewportText(const GLint* v) {
  return std::to_string(v[0]) + "," + std::to_string(v[1]) + " " + std::to_string(v[2]) + "x" + std::to_string(v[3]);
}

void CheckHostTarget(const HostGLState& expected, std::vector<std::string>* leaks) {
  // Draw and read bindings are compared separately, since a plugin can leave them different.
  const GLint draw = GetInt(GL_DRAW_FRAMEBUFFER_BINDING), read = GetInt(GL_READ_FRAMEBUFFER_BINDING);
  if (draw != static_cast<GLint>(expected.framebuffer))
    leaks->push_back("draw framebuffer " + std::to_string(draw) + " is bound (expected the host's, " +
                     std::to_string(expected.framebuffer) + ")");
  if (read != static_cast<GLint>(expected.framebuffer))
    leaks->push_back("read framebuffer " + std::to_string(read) + " is bound (expected the host's, " +
                     std::to_string(expected.framebuffer) + ")");
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  // A difference in any one of the four values reports both whole rectangles.
  if (viewport[0] != expected.viewport[0] || viewport[1] != expected.viewport[1] ||
      viewport[2] != expected.viewport[2] || viewport[3] != expected.viewport[3])
    leaks->push_back("GL_VIEWPORT is " + ViewportText(viewport) + " (expected the host's " +
                     ViewportText(expected.viewport) + ")");
}

}  // namespace

// Errors are checked first, so errors raised by the queries below are not reported as the
// plugin's.
std::vector<std::string> CheckHostState(const HostGLState& expected) {
  std::vector<std::string> leaks;
  CheckPendingErrors(&leaks);
  CheckObjectBindings(&leaks);
  CheckTextureUnits(&leaks);
  CheckRasterState(&leaks);
  CheckHostTarget(expected, &leaks);
  // Queries above must not have left errors of their own.
  while (glGetError() != GL_NO_ERROR) {
  }
  return leaks;
}

// Resets every item unconditionally, except textures, which are only rebound where one is bound.
void RestoreHostState(const HostGLState& expected) {
  glUseProgram(0);
  glBindVertexArray(0);
  // Runs after vertex array 0 is bound, so it clears the default array's element buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  for (const BufferBinding& b : kBufferBindings) glBindBuffer(b.target, 0);
  const GLint units = TextureUnitCount();
  // Rebinds to 0 only the targets whose binding is nonzero, unit by unit.
  for (GLint unit = 0; unit < units; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    for (size_t t = 0; t < sizeof kTextureTargets / sizeof kTextureTargets[0]; ++t)
      if (GetInt(kTextureBindings[t].value)) glBindTexture(kTextureTargets[t], 0);
  }
  // Unit 0 is set last, as the check expects.
  glActiveTexture(GL_TEXTURE0);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  for (const NamedEnum& cap : kDisabledCaps) glDisable(cap.value);
  glFrontFace(GL_CCW);
  glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
  glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // GL_FRAMEBUFFER sets both the draw and the read binding to the host's framebuffer.
  glBindFramebuffer(GL_FRAMEBUFFER, expected.framebuffer);
  glViewport(expected.viewport[0], expected.viewport[1], expected.viewport[2], expected.viewport[3]);
  // Drains errors raised by the resets themselves, so the next check starts clean.
  while (glGetError() != GL_NO_ERROR) {
  }
}

int LeakReport::Check(const HostGLState& expected, const std::string& where) {
  const std::vector<std::string> leaks = CheckHostState(expected);
  if (leaks.empty()) return 0;
  for (const std::string& leak : leaks) {
    // total_ counts every occurrence, while seen_ is keyed by the exact line. The same leak on 100
    // frames gives Total 100, Distinct 1 and a single printed warning at the first frame.
    ++total_;
    if (seen_[leak]++ == 0 && !quiet_) std::fprintf(stderr, "vexhost: warning: GL state leak %s: %s\n", where.c_str(), leak.c_str());
  }
  // Runs only when something leaked, so a clean frame makes no extra GL calls.
  RestoreHostState(expected);
  return static_cast<int>(leaks.size());
}

}  // namespace vexhost
