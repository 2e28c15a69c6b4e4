# Builds the plugin a second time, from scratch and in another folder, and fails
# unless the DLL has the same bytes as the first build's: one commit, one DLL.
#
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DTOOLCHAIN=... -DBUILD_TYPE=...
#         -DGENERATOR=... -DDLL=... -P CheckReproducible.cmake
file(REMOVE_RECURSE ${BINARY_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR} --toolchain ${TOOLCHAIN}
          -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DVEX_WINDOWS_CHECKS=OFF
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the second build failed: ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target Vex_Lumenshade -j2
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the second build failed:\n${out}${err}")
endif()
set(second ${BINARY_DIR}/plugin/Vex_Lumenshade.dll)
file(SHA256 ${DLL} first_hash)
file(SHA256 ${second} second_hash)
message(STATUS "first build:  ${first_hash}\nsecond build: ${second_hash}")
if(NOT first_hash STREQUAL second_hash)
  message(FATAL_ERROR "two builds of the same sources differ: ${DLL} and ${second}")
endif()
file(REMOVE_RECURSE ${BINARY_DIR})
