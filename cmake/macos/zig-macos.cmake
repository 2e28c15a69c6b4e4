# Cross-builds one slice of the macOS bundle on Linux, with no Apple SDK:
#
#   cmake -S . -B build-macos/arm64 -G Ninja --toolchain cmake/macos/zig-macos.cmake \
#         -DVEX_MACOS_ARCH=arm64 -DVEX_MACOS_TOOLS=<folder scripts/macos filled>
#
# Zig 0.11 compiles, with its own clang, its bundled Darwin libc headers and its
# libc++; Debian's clang-14 with lld links, since Zig's own Mach-O linker cannot make
# a bundle nor take an exported-symbols list. The link rule (BundleLinkRule.cmake)
# hands the module to lld with Zig's prebuilt libc++, libc++abi and compiler-rt for
# the slice, so the bundle needs nothing of the system but libSystem and the OpenGL
# framework. scripts/macos fills VEX_MACOS_TOOLS (the compiler and linker wrappers,
# the runtimes and a sysroot of stand-ins); one tree per architecture, joined by lipo.
set(CMAKE_SYSTEM_NAME Darwin)
# Darwin 20 is macOS 11, the oldest system the bundle is for.
set(CMAKE_SYSTEM_VERSION 20.0)

if(NOT VEX_MACOS_ARCH MATCHES "^(arm64|x86_64)$")
  message(FATAL_ERROR "VEX_MACOS_ARCH must be arm64 or x86_64 (got '${VEX_MACOS_ARCH}')")
endif()
if(NOT EXISTS "${VEX_MACOS_TOOLS}/${VEX_MACOS_ARCH}/c++")
  message(FATAL_ERROR "VEX_MACOS_TOOLS ('${VEX_MACOS_TOOLS}') holds no tools for ${VEX_MACOS_ARCH}: "
                      "scripts/macos makes them")
endif()
set(CMAKE_SYSTEM_PROCESSOR ${VEX_MACOS_ARCH})
# try_compile projects see the toolchain again: hand them the two variables.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VEX_MACOS_ARCH VEX_MACOS_TOOLS)

set(tools ${VEX_MACOS_TOOLS}/${VEX_MACOS_ARCH})
set(CMAKE_C_COMPILER ${tools}/cc)
set(CMAKE_CXX_COMPILER ${tools}/c++)
# With a target set, compiler identification compiles only and never links (a link
# would make Zig build a debug libc++ for minutes); the checks CMake makes are
# compile-only for the same reason.
if(VEX_MACOS_ARCH STREQUAL "arm64")
  set(CMAKE_C_COMPILER_TARGET aarch64-macos.11.0)
else()
  set(CMAKE_C_COMPILER_TARGET x86_64-macos.11.0)
endif()
set(CMAKE_CXX_COMPILER_TARGET ${CMAKE_C_COMPILER_TARGET})
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_AR ${tools}/ar CACHE FILEPATH "" FORCE)
set(CMAKE_RANLIB ${tools}/ranlib CACHE FILEPATH "" FORCE)
set(CMAKE_OSX_ARCHITECTURES ${VEX_MACOS_ARCH} CACHE STRING "" FORCE)
set(CMAKE_OSX_DEPLOYMENT_TARGET 11.0 CACHE STRING "" FORCE)
set(CMAKE_OSX_SYSROOT ${VEX_MACOS_TOOLS}/sysroot CACHE PATH "" FORCE)
set(CMAKE_FIND_ROOT_PATH ${VEX_MACOS_TOOLS}/sysroot)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The OpenGL framework is the stand-in of the sysroot.
set(OPENGL_gl_LIBRARY ${VEX_MACOS_TOOLS}/sysroot/System/Library/Frameworks/OpenGL.framework CACHE FILEPATH "" FORCE)
set(OPENGL_INCLUDE_DIR ${VEX_MACOS_TOOLS}/sysroot/System/Library/Frameworks/OpenGL.framework CACHE PATH "" FORCE)

set(CMAKE_USER_MAKE_RULES_OVERRIDE_CXX ${CMAKE_CURRENT_LIST_DIR}/BundleLinkRule.cmake)
