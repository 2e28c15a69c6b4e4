# The link of a CMake MODULE (the bundle) in the macOS cross build: lld through
# Debian's clang-14 (the tools' "link" wrapper, which adds the target, the sysroot,
# Zig's runtimes and -S), in place of Zig's linker, which cannot make an MH_BUNDLE.
set(CMAKE_CXX_CREATE_SHARED_MODULE
    "${VEX_MACOS_TOOLS}/${VEX_MACOS_ARCH}/link <CMAKE_SHARED_MODULE_CREATE_CXX_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
