# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# A fact for a shell script: cmake/facts.json's value at KEY..., a list
# joined by blanks, on standard output.
# usage: cmake -P fact.cmake KEY...
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/vesknsFacts.cmake)
set(keys)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 3 ${last})
  list(APPEND keys ${CMAKE_ARGV${i}})
endforeach()
veskns_fact(value ${keys})
list(JOIN value " " value)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${value}")
