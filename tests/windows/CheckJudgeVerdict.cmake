# The judge of the Wine checks, on a table of endings: a kill after a written PASS
# is Wine's teardown and passes; every other ending without a clean PASS fails.
#
#   cmake -DJUDGE=cmake/judge-verdict -DWORK_DIR=... -P CheckJudgeVerdict.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK_DIR})
set(verdict_file ${WORK_DIR}/verdict)
set(failures "")
# status;first line of the verdict ("-" for no file, "<empty>" for an empty one);
# expected: pass or fail
foreach(row
    "0;PASS vex_gl_smoke: 12 checks, 0 failed;pass"
    "137;PASS vex_gl_smoke: 12 checks, 0 failed;pass"
    "143;PASS vex_gl_smoke: 12 checks, 0 failed;pass"
    "1;PASS vex_gl_smoke: 12 checks, 0 failed;fail"
    "0;FAIL vex_gl_smoke: 12 checks, 1 failed;fail"
    "137;FAIL vex_gl_smoke: 12 checks, 1 failed;fail"
    "0;-;fail"
    "137;-;fail"
    "0;<empty>;fail"
    "0;PASSED but not a verdict;fail")
  list(GET row 0 status)
  list(GET row 1 line)
  list(GET row 2 expected)
  file(REMOVE ${verdict_file})
  if(line STREQUAL "<empty>")
    file(WRITE ${verdict_file} "")
  elseif(NOT line STREQUAL "-")
    file(WRITE ${verdict_file} "${line}\n")
  endif()
  execute_process(COMMAND ${JUDGE} ${status} ${verdict_file} vex_gl_smoke RESULT_VARIABLE rc
                  OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    set(got pass)
  else()
    set(got fail)
  endif()
  if(NOT got STREQUAL expected)
    string(APPEND failures "status ${status} with verdict '${line}': judged ${got}, expected ${expected}\n")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
if(failures)
  message(FATAL_ERROR "judge-verdict:\n${failures}")
endif()
