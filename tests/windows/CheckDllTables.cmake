# Reads a DLL's export and import tables with objdump and holds them to what a
# host may rely on:
#   - the export table names the module MODULE_NAME and exports exactly EXPORTS,
#     undecorated;
#   - every imported DLL matches one of the ALLOWED_IMPORTS patterns (Windows' own
#     DLLs), so a runtime DLL that would have to ship beside the plugin fails.
#
#   cmake -DDLL=... -DOBJDUMP=... -DMODULE_NAME=... -DEXPORTS=a,b
#         -DALLOWED_IMPORTS=regex,... -P CheckDllTables.cmake
# (commas separate the items: a semicolon does not survive a test's command line)
foreach(var DLL OBJDUMP MODULE_NAME EXPORTS ALLOWED_IMPORTS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckDllTables: ${var} not given")
  endif()
endforeach()

string(REPLACE "," ";" EXPORTS "${EXPORTS}")
string(REPLACE "," ";" ALLOWED_IMPORTS "${ALLOWED_IMPORTS}")

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed: ${err}")
endif()
set(failures "")

# The export table: its module name, then the name pointer table up to the blank line.
if(dump MATCHES "The Export Tables[^\n]*\n(.*)")
  set(exports_part "${CMAKE_MATCH_1}")
else()
  message(FATAL_ERROR "${DLL} has no export table")
endif()
if(exports_part MATCHES "\nName[ \t]+[0-9a-fA-F]+ ([^\n]+)")
  set(name "${CMAKE_MATCH_1}")
  if(NOT name STREQUAL MODULE_NAME)
    string(APPEND failures "export table names the module '${name}', not '${MODULE_NAME}'\n")
  endif()
else()
  string(APPEND failures "export table carries no module name\n")
endif()
set(exported "")
if(exports_part MATCHES "\\[Ordinal/Name Pointer\\] Table\n(([ \t]+\\[[ 0-9]+\\][^\n]*\n)*)")
  # Drop the "[   n]" index of every line first: CMake lists do not split inside brackets.
  string(REGEX REPLACE "[ \t]*\\[[ 0-9]+\\][ \t]+" "" names "${CMAKE_MATCH_1}")
  string(STRIP "${names}" names)
  string(REPLACE "\n" ";" exported "${names}")
endif()
list(SORT exported)
set(expected ${EXPORTS})
list(SORT expected)
if(NOT exported STREQUAL expected)
  string(APPEND failures "exports are '${exported}', expected exactly '${expected}'\n")
endif()

# The import table.
string(REGEX MATCHALL "DLL Name: [^\n]+" imports_lines "${dump}")
set(imports "")
foreach(line IN LISTS imports_lines)
  string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  list(APPEND imports "${dll}")
  string(TOLOWER "${dll}" lower)
  set(allowed FALSE)
  foreach(pattern IN LISTS ALLOWED_IMPORTS)
    if(lower MATCHES "^${pattern}$")
      set(allowed TRUE)
    endif()
  endforeach()
  if(NOT allowed)
    string(APPEND failures "imports ${dll}, which is not one of Windows' own DLLs on the allow-list\n")
  endif()
endforeach()
if(NOT imports)
  string(APPEND failures "no import table found\n")
endif()

message(STATUS "module name: ${name}; exports: ${exported}; imports: ${imports}")
if(failures)
  message(FATAL_ERROR "${DLL}:\n${failures}")
endif()
