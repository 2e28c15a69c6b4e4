// A value that identifies the GL context current on the calling thread; shared
// GL objects (pooled targets, cached programs) are keyed by it.
#pragma once

namespace ffglkit {
void* CurrentGLContextKey();
}
