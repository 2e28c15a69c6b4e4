# Fails when a folder includes a header of a folder above it in the library chain:
# the GL layer (gl/) knows nothing of the kit or the effect, the kit and the debris
# step nothing of the framework. Run as
#   cmake -DROOT=<source dir> -P CheckLayerIncludes.cmake
set(layers
  "gl:ffgl,instruments,debris,framework,effects,plugin,host"
  "ffgl:instruments,debris,framework,effects,plugin,host"
  "debris:ffgl,instruments,framework,effects,plugin,host"
  "instruments:debris,framework,effects,plugin,host"
  "framework:effects,plugin,host")
set(failures "")
foreach(layer IN LISTS layers)
  string(REPLACE ":" ";" parts "${layer}")
  list(GET parts 0 folder)
  list(GET parts 1 above)
  string(REPLACE "," "|" above "${above}")
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^#include \"(${above})/")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH rel "${ROOT}" "${source}")
      string(APPEND failures "  ${rel}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "headers included from above their layer:\n${failures}")
endif()
