# GLSL lives in .glsl files; this turns each one into a C++ header holding the text
# as a string constant, regenerated whenever the file changes.
#
#   vex_embed_glsl(<target> <namespace> <glob...>)
#
# Call it from the directory that defines <target>: a custom command's rule is only
# given to targets of the directory that declares it.
#
# For every matching file <dir>/<name>.glsl the target gets a generated header
# "<folder>/<name>.glsl.h" (folder = the directory name) declaring
#   namespace <namespace> { inline constexpr char <name>[] = "..."; }
set(VEX_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedGlslFile.cmake)

function(vex_embed_glsl target ns)
  file(GLOB files CONFIGURE_DEPENDS ${ARGN})
  set(gen_root ${CMAKE_BINARY_DIR}/generated)
  set(outputs)
  foreach(f IN LISTS files)
    get_filename_component(name ${f} NAME_WE)
    get_filename_component(dir ${f} DIRECTORY)
    get_filename_component(folder ${dir} NAME)
    set(out ${gen_root}/${folder}/${name}.glsl.h)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${f} -DOUT=${out} -DNAME=${name} -DNS=${ns} -P ${VEX_EMBED_SCRIPT}
      DEPENDS ${f} ${VEX_EMBED_SCRIPT}
      COMMENT "Embedding ${folder}/${name}.glsl"
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  target_sources(${target} PRIVATE ${outputs})
  target_include_directories(${target} PUBLIC ${gen_root})
endfunction()
