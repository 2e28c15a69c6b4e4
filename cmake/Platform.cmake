# What differs between the systems the plugin is built for, gathered in one place.
#
# vex_gl_platform: the system GL library the kit links for the current-context
# query (GLContextKey); the GL entry points themselves come through glad's loader.
#   Linux: EGL and GLX (a host may drive us from either);
#   Windows: opengl32 (wglGetCurrentContext);
#   macOS: the OpenGL framework (CGLGetCurrentContext). No EGL or GLX lookups there.
add_library(vex_gl_platform INTERFACE)
if(WIN32)
  target_link_libraries(vex_gl_platform INTERFACE opengl32)
elseif(APPLE)
  find_package(OpenGL REQUIRED)
  target_link_libraries(vex_gl_platform INTERFACE OpenGL::GL)
  # Apple marks OpenGL deprecated; the plugin stays on it while the hosts do.
  target_compile_definitions(vex_gl_platform INTERFACE GL_SILENCE_DEPRECATION)
else()
  set(OpenGL_GL_PREFERENCE GLVND)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL GLX)
  target_link_libraries(vex_gl_platform INTERFACE OpenGL::EGL OpenGL::GLX)
endif()

if(WIN32 OR APPLE)
  # Reproducible DLLs and bundles: no build folder in the code (__FILE__), whichever
  # folder the build runs in. The later map wins, so a build folder inside the source tree
  # still maps to its own name.
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
endif()
