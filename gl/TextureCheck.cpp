#include "gl/TextureCheck.h"

#include <cstring>

#include "gl/GLLoader.h"

namespace ffglkit {

namespace {

// GL 4.5's name for the query; the committed loader's 4.1 header does not carry it.
constexpr GLenum kTextureTarget = 0x1006;

// Whether the current context offers the direct-state queries: GL 4.5, or the
// extension on an older context.
bool ContextHasDirectStateAccess() {
  const DirectStateQueries& dsa = DirectStateAccessQueries();
  if (!dsa.getTextureParameteriv || !dsa.getTextureLevelParameteriv) return false;
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major > 4 || (major == 4 && minor >= 5)) return true;
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name && std::strcmp(name, "GL_ARB_direct_state_access") == 0) return true;
  }
  return false;
}

std::optional<TextureSize> SizeOf(GLint width, GLint height) {
  if (width <= 0 || height <= 0) return std::nullopt;  // a name without storage
  return TextureSize{width, height};
}

std::optional<TextureSize> InspectDirectly(GLuint name) {
  const DirectStateQueries& dsa = DirectStateAccessQueries();
  GLint target = 0;
  dsa.getTextureParameteriv(name, kTextureTarget, &target);
  if (target != GL_TEXTURE_2D) return std::nullopt;
  GLint width = 0, height = 0;
  dsa.getTextureLevelParameteriv(name, 0, GL_TEXTURE_WIDTH, &width);
  dsa.getTextureLevelParameteriv(name, 0, GL_TEXTURE_HEIGHT, &height);
  return SizeOf(width, height);
}

std::optional<TextureSize> InspectByBinding(GLuint name) {
  // Binding a texture to another target than its own fails and leaves the previous
  // binding in place.
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, name);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  if (static_cast<GLuint>(bound) != name) {
    glGetError();  // the failed binding's GL_INVALID_OPERATION is ours to take back
    return std::nullopt;
  }
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return SizeOf(width, height);
}

}  // namespace

std::optional<TextureSize> Inspect2DTexture(GLuint name) {
  if (name == 0 || glIsTexture(name) != GL_TRUE) return std::nullopt;
  return ContextHasDirectStateAccess() ? InspectDirectly(name) : InspectByBinding(name);
}

}  // namespace ffglkit
