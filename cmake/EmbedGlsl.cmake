# GLSL lives in .glsl files; this turns each one into a C++ header holding the text
# as a string constant, regenerated whenever the file (or a file it includes)
# changes. A whole program may include a shared snippet with a line
# '#include "library/formulas.glsl"'; the embedded text has it expanded.
#
#   vex_embed_glsl(<target> <namespace> <glob...>)
#
# Call it from the directory that defines <target>: a custom command's rule is only
# given to targets of the directory that declares it. Each folder's library embeds
# its own files, so every generated header has exactly one producer.
#
# For every matching file <path>/<name>.glsl (path relative to the project root) the
# target gets a generated header "<path>/<name>.glsl.h", included under the same path
# as the source it comes from, declaring
#   namespace <namespace> { inline constexpr char <name>[] = "..."; }
set(VEX_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedGlslFile.cmake)
set(VEX_GENERATED_ROOT ${CMAKE_BINARY_DIR}/generated)

function(vex_embed_glsl target ns)
  file(GLOB files CONFIGURE_DEPENDS ${ARGN})
  set(outputs)
  foreach(f IN LISTS files)
    get_filename_component(name ${f} NAME_WE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
    set(out ${VEX_GENERATED_ROOT}/${rel}.h)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${f} -DOUT=${out} -DDEP=${out}.d -DROOT=${PROJECT_SOURCE_DIR}
              -DNAME=${name} -DNS=${ns} -P ${VEX_EMBED_SCRIPT}
      DEPENDS ${f} ${VEX_EMBED_SCRIPT}
      DEPFILE ${out}.d
      COMMENT "Embedding ${rel}"
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  target_sources(${target} PRIVATE ${outputs})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${VEX_GENERATED_ROOT})
  else()
    target_include_directories(${target} PUBLIC ${VEX_GENERATED_ROOT})
  endif()
endfunction()
