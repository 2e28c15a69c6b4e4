// Whether a texture name the host handed over can be read as a 2D texture in the
// current context. A name that is no texture here (garbage, deleted, or one of
// another, unshared context) or a texture of another target would be bound anyway
// and leave GL_INVALID_OPERATION pending for the host, so frames check first.
#pragma once

#include <glad/gl.h>

namespace ffglkit {

// One glIsTexture and a trial binding on the active unit, whose 2D binding is put back
// afterwards. A failed trial leaves no GL error behind.
bool IsUsable2DTexture(GLuint name);

}  // namespace ffglkit
