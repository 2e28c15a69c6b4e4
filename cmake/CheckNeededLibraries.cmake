# Reads an ELF module's NEEDED entries with readelf and fails when one matches
# FORBIDDEN (a regex, case-insensitive), e.g. a GL loader library that must no
# longer be needed at run time.
#
#   cmake -DMODULE=... -DFORBIDDEN=glew -P CheckNeededLibraries.cmake
execute_process(COMMAND readelf -d ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf -d ${MODULE} failed: ${err}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" lines "${dump}")
set(needed "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE ".*\\[([^]]+)\\]$" "\\1" lib "${line}")
  list(APPEND needed "${lib}")
endforeach()
if(NOT needed)
  message(FATAL_ERROR "${MODULE}: no NEEDED entries found; is it a dynamic module?")
endif()
message(STATUS "${MODULE} needs: ${needed}")
string(TOLOWER "${FORBIDDEN}" forbidden)
foreach(lib IN LISTS needed)
  string(TOLOWER "${lib}" lower)
  if(lower MATCHES "${forbidden}")
    message(FATAL_ERROR "${MODULE} needs ${lib} at run time")
  endif()
endforeach()
