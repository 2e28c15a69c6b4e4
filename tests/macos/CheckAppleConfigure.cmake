# This machine cannot build for macOS, but it can configure as if it did: a dry
# configure with the system name forced to Darwin (compiler checks skipped, a
# stand-in OpenGL framework) takes every Apple branch of the build, and the result
# is read back: the bundle's Info.plist made from the template, the link of the
# module with the exported-symbols list, the deprecation silencing, the universal
# architectures and deployment target, and no EGL, GLX, GLEW or Linux-only targets.
#
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DVERSION=1.0 -P CheckAppleConfigure.cmake
file(REMOVE_RECURSE ${BINARY_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G Ninja -DCMAKE_BUILD_TYPE=Release
          -DCMAKE_SYSTEM_NAME=Darwin -DCMAKE_OSX_SYSROOT=macosx
          -DCMAKE_C_COMPILER_WORKS=ON -DCMAKE_CXX_COMPILER_WORKS=ON -DCMAKE_HAVE_LIBC_PTHREAD=ON
          -DOPENGL_gl_LIBRARY=/dry-run/OpenGL.framework -DOPENGL_INCLUDE_DIR=/dry-run/OpenGL.framework/Headers
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the Apple configure failed:\n${out}${err}")
endif()
set(failures "")
# Functions, not macros: a macro would parse the regexes a second time.
function(expect_match text regex what)
  if(NOT text MATCHES "${regex}")
    set(failures "${failures}${what}\n" PARENT_SCOPE)
  endif()
endfunction()
function(expect_no_match text regex what)
  if(text MATCHES "${regex}")
    set(failures "${failures}${what} (found '${CMAKE_MATCH_0}')\n" PARENT_SCOPE)
  endif()
endfunction()

set(plist_path ${BINARY_DIR}/plugin/Vex_Lumenshade.bundle/Contents/Info.plist)
if(NOT EXISTS ${plist_path})
  message(FATAL_ERROR "no Info.plist at ${plist_path}")
endif()
file(READ ${plist_path} plist)
foreach(pair
    "CFBundlePackageType;BNDL"
    "CFBundleExecutable;Vex_Lumenshade"
    "CFBundleIdentifier;[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+"
    "CFBundleShortVersionString;${VERSION}"
    "CFBundleVersion;${VERSION}"
    "LSMinimumSystemVersion;11\\.0")
  list(GET pair 0 key)
  list(GET pair 1 value)
  expect_match("${plist}" "<key>${key}</key>[ \t\n]*<string>${value}</string>" "Info.plist: ${key} is not ${value}")
endforeach()
expect_no_match("${plist}" "\\\${|@[A-Z_]+@" "Info.plist: a template variable left unset")

file(READ ${BINARY_DIR}/build.ninja ninja)
file(READ ${BINARY_DIR}/CMakeCache.txt cache)
expect_match("${ninja}" "plugin/Vex_Lumenshade.bundle/Contents/MacOS/Vex_Lumenshade"
             "the module is not built as Vex_Lumenshade.bundle")
expect_match("${ninja}" "-exported_symbols_list,${SOURCE_DIR}/plugin/exports.exp"
             "the module is not linked with the exported-symbols list")
expect_no_match("${ninja}" "version-script" "the GNU version script reaches the Apple link")
expect_match("${ninja}" "-DGL_SILENCE_DEPRECATION" "GL_SILENCE_DEPRECATION is not defined")
expect_match("${ninja}" "-arch arm64" "no arm64 slice")
expect_match("${ninja}" "-arch x86_64" "no x86_64 slice")
expect_match("${cache}" "CMAKE_OSX_DEPLOYMENT_TARGET:STRING=11\\.0\n" "the deployment target is not macOS 11.0")
expect_no_match("${ninja}" "libEGL|libGLX|libGLEW|OpenGL::EGL|OpenGL::GLX" "a Linux GL library on Apple")
expect_no_match("${cache}" "OPENGL_(egl|glx)_LIBRARY|GLEW" "an EGL, GLX or GLEW lookup on Apple")
expect_no_match("${ninja}" "build host/vexhost|tests/[a-z_]+_tests:" "a Linux-only program configured on Apple")

file(STRINGS ${SOURCE_DIR}/plugin/exports.exp symbols)
if(NOT symbols STREQUAL "_plugMain;_SetLogCallback")
  string(APPEND failures "exports.exp lists '${symbols}', expected _plugMain and _SetLogCallback\n")
endif()

if(failures)
  message(FATAL_ERROR "Apple configuration:\n${failures}")
endif()
message(STATUS "Apple configuration: bundle, Info.plist, exported symbols, universal archs as expected")
file(REMOVE_RECURSE ${BINARY_DIR})
