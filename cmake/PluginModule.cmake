# The two entry points of every module built on the kit (the plugin and the host's
# pass-through baseline), written once: plugin/Exports.cpp defines plugMain and
# SetLogCallback, and on Linux plugin/exports.map keeps every other symbol hidden.
# The Windows and macOS lists (plugin/Vex_Lumenshade.def, plugin/exports.exp) name
# the same two for the plugin, the only module built there.
function(vex_plugin_module_exports target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/plugin/Exports.cpp)
  if(UNIX AND NOT APPLE)
    target_link_options(${target} PRIVATE
      -Wl,--version-script=${PROJECT_SOURCE_DIR}/plugin/exports.map -Wl,--no-undefined)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/plugin/exports.map)
  endif()
endfunction()
