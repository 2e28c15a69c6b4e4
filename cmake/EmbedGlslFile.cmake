# Script half of vex_embed_glsl: wraps one GLSL file into a raw string literal.
#
# A line '#include "<path>"' (path from the project root) is replaced by the text of
# that file, so shared formulas are written once and compiled alike everywhere; the
# included files are listed in the depfile DEP so that editing one re-embeds its
# users. Included files include nothing themselves.
#
# Long texts are split into several literals that the compiler joins, which keeps
# every piece below the length some compilers allow for a single literal.
file(READ ${IN} text)
set(deps "")
string(REGEX MATCHALL "(^|\n)#include \"[^\"\n]+\"" includes "${text}")
foreach(line IN LISTS includes)
  string(REGEX REPLACE "^\n?#include \"([^\"\n]+)\"$" "\\1" path "${line}")
  set(file ${ROOT}/${path})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${IN}: included file ${path} not found")
  endif()
  file(READ ${file} snippet)
  if(snippet MATCHES "(^|\n)#include \"")
    message(FATAL_ERROR "${file}: an included file may not include another")
  endif()
  string(REPLACE "#include \"${path}\"\n" "${snippet}" text "${text}")
  string(APPEND deps " ${file}")
endforeach()
file(WRITE ${DEP} "${OUT}:${deps}\n")

string(LENGTH "${text}" len)
set(body "")
set(pos 0)
set(chunk 12000)
while(pos LESS len)
  math(EXPR remaining "${len} - ${pos}")
  if(remaining LESS chunk)
    set(n ${remaining})
  else()
    set(n ${chunk})
  endif()
  string(SUBSTRING "${text}" ${pos} ${n} piece)
  string(APPEND body "R\"vexglsl(${piece})vexglsl\"\n")
  math(EXPR pos "${pos} + ${n}")
endwhile()
if(body STREQUAL "")
  set(body "\"\"")
endif()
file(WRITE ${OUT}.tmp "// Generated from ${IN}; edit the .glsl file instead.\n#pragma once\nnamespace ${NS} {\ninline constexpr char ${NAME}[] =\n${body};\n}\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
