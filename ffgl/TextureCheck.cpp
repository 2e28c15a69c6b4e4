#include "ffgl/TextureCheck.h"

namespace ffglkit {

bool IsUsable2DTexture(GLuint name) {
  if (name == 0 || glIsTexture(name) != GL_TRUE) return false;
  // GL 4.1 has no query for a texture's target, but binding it to another target
  // than its own fails and leaves the previous binding in place.
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, name);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  if (static_cast<GLuint>(bound) != name) {
    glGetError();  // the failed binding's GL_INVALID_OPERATION is ours to take back
    return false;
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return true;
}

}  // namespace ffglkit
