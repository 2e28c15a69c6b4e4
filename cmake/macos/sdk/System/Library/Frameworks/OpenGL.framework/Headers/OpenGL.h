/* Stand-in for the OpenGL framework's OpenGL.h, for building the macOS bundle
 * without Apple's SDK (scripts/macos). It declares only what the plugin calls, with
 * the declarations of the framework's own header; OpenGL.tbd beside it lists the
 * same functions for the linker. The check macos_stand_in_covers_the_code fails
 * when the code uses a CGL name that is missing here. The GL entry points
 * themselves come through glad's loader, not from this header. */
#ifndef VEX_STAND_IN_OPENGL_OPENGL_H
#define VEX_STAND_IN_OPENGL_OPENGL_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _CGLContextObject* CGLContextObj;

/* The context current on the calling thread, or NULL. */
CGLContextObj CGLGetCurrentContext(void);

#ifdef __cplusplus
}
#endif

#endif
