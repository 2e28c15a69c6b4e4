// The one way the plugin deletes a GL object. A name means the object only in the
// context that made it (framebuffers, vertex arrays and queries: container objects)
// or in any context of that context's share group (textures, buffers, programs,
// samplers). Deleting it anywhere else would delete whatever the name means there:
// the host's own objects.
//
// So each object is deleted where it can be: at once when the current context can
// reach it, otherwise at the start of the next host call that arrives in a context
// that can. An instance de-instantiated from a context of another share group (or with
// none current) is deleted at once; only its names wait. A group that never calls
// again took its objects with it when its last context was destroyed: its names are
// dropped once too many wait, so nothing waits for ever.
#pragma once

#include <glad/gl.h>

#include <cstddef>

#include "gl/ContextIdentity.h"

namespace ffglkit {

enum class GLKind { kTexture, kBuffer, kProgram, kSampler, kFramebuffer, kVertexArray, kQuery, kRenderbuffer };

// Deletes `name`, made in the context `owner`.
void DeleteGLObject(GLKind kind, GLuint name, const ContextId& owner);
// Deletes what waits for the current context; the dispatcher calls it at the start
// of every host call with GL work.
void DeleteWaitingGLObjects();
// For tests: names waiting for some other context.
std::size_t WaitingGLObjectCount();

}  // namespace ffglkit
