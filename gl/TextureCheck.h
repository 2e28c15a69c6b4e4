// What a texture name the host handed over is in the current context. A name that is
// no texture here (garbage, deleted, or one of another, unshared context) or a
// texture of another target would be bound anyway and leave GL_INVALID_OPERATION
// pending for the host, so frames ask first; and a host's record may claim another
// size than the texture has, so frames take the size from the texture itself.
#pragma once

#include <glad/gl.h>

#include <optional>

namespace ffglkit {

struct TextureSize {
  int width = 0;
  int height = 0;
};

// The level-0 size of `name` when it is a 2D texture of this context with storage;
// nothing otherwise. With GL 4.5 or ARB_direct_state_access the target and size are
// queries that cannot raise an error, so an error the host left pending stays its
// own. Without them a trial binding tells the target: a failed one leaves the
// previous binding in place and its error is taken back, which also takes an error
// the host left pending (GL 4.1 offers no other way). The active unit's 2D binding
// is as it was afterwards.
std::optional<TextureSize> Inspect2DTexture(GLuint name);

}  // namespace ffglkit
