# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# A fact for a shell script: cmake/facts.json's value at KEY..., a list
# joined by blanks, on standard output; with --first-board, the value at
# KEY... of the first board of the default level (the facts' rule,
# veskns_first_board), the board a kernel of the default build boots on.
# usage: cmake -P fact.cmake [--first-board] KEY...
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/vesknsFacts.cmake)
set(keys)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 3 ${last})
  list(APPEND keys ${CMAKE_ARGV${i}})
endforeach()
if(keys MATCHES "^--first-board(;|$)")
  list(POP_FRONT keys)
  veskns_first_board(board ${VESKNS_DEFAULT_RANK})
  if(board STREQUAL "")
    message(FATAL_ERROR "cmake/facts.json has no board of the default level, ${_veskns_default}")
  endif()
  list(PREPEND keys boards ${board})
endif()
veskns_fact(value ${keys})
list(JOIN value " " value)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${value}")
