# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The facts that the build, the tests and the documents share, read from
# their one home, cmake/facts.json.
# veskns_fact(VAR KEY...): the value at KEY..., a list for an array (of
# texts, numbers or records).
# veskns_level(RANK): VESKNS_LEVEL_NAME, _MARCH, _THUMB (true when it has
# Thumb), _TRACE_CORE, _TRACE_NAME of the level of that rank, or FATAL_ERROR when there is none.
# veskns_level_rank(VAR MARCH): the rank of the level of that -march, or
# 0; make check holds each to the rank the compiler makes of its -march.
# VESKNS_DEFAULT_RANK: the rank of default_level, the level an ARM build
# is for when it is given none.
# veskns_boards(VAR): the boards' indices in the facts (the qemu machines
# that boot the kernels). veskns_first_board(VAR RANK): the index of the
# first board whose level is at least RANK's, empty when there is none:
# the board a kernel of that level boots on.
set(VESKNS_FACTS ${CMAKE_CURRENT_LIST_DIR}/facts.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VESKNS_FACTS})
file(READ ${VESKNS_FACTS} _veskns_facts)

function(veskns_fact var)
  string(JSON type TYPE "${_veskns_facts}" ${ARGN})
  if(type STREQUAL ARRAY)
    string(JSON n LENGTH "${_veskns_facts}" ${ARGN})
    set(value)
    if(n GREATER 0)
      math(EXPR last "${n} - 1")
      foreach(i RANGE ${last})
        string(JSON item GET "${_veskns_facts}" ${ARGN} ${i})
        list(APPEND value "${item}")
      endforeach()
    endif()
  else()
    string(JSON value GET "${_veskns_facts}" ${ARGN})
  endif()
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

# The levels, read once: _veskns_level_RANK_KEY.
veskns_fact(_veskns_levels levels)
foreach(_veskns_level IN LISTS _veskns_levels)
  string(JSON _veskns_rank GET "${_veskns_level}" rank)
  list(APPEND VESKNS_LEVEL_RANKS ${_veskns_rank})
  foreach(_veskns_key name march thumb trace_core trace_name)
    string(JSON _veskns_level_${_veskns_rank}_${_veskns_key} GET "${_veskns_level}" ${_veskns_key})
  endforeach()
endforeach()

veskns_fact(_veskns_default default_level)
foreach(_veskns_rank IN LISTS VESKNS_LEVEL_RANKS)
  if(_veskns_level_${_veskns_rank}_name STREQUAL _veskns_default)
    set(VESKNS_DEFAULT_RANK ${_veskns_rank})
  endif()
endforeach()
if(NOT VESKNS_DEFAULT_RANK)
  message(FATAL_ERROR "cmake/facts.json: default_level \"${_veskns_default}\" is none of its levels' names")
endif()

function(veskns_level_rank var march)
  set(${var} 0 PARENT_SCOPE)
  foreach(rank IN LISTS VESKNS_LEVEL_RANKS)
    if(_veskns_level_${rank}_march STREQUAL march)
      set(${var} ${rank} PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

macro(veskns_level rank)
  if(NOT DEFINED _veskns_level_${rank}_name)
    message(FATAL_ERROR "cmake/facts.json has no ARM level of rank ${rank}")
  endif()
  foreach(_veskns_key name march thumb trace_core trace_name)
    string(TOUPPER ${_veskns_key} _veskns_k)
    set(VESKNS_LEVEL_${_veskns_k} "${_veskns_level_${rank}_${_veskns_key}}")
  endforeach()
endmacro()

function(veskns_boards var)
  veskns_fact(boards boards)
  list(LENGTH boards n)
  math(EXPR last "${n} - 1")
  set(indices)
  foreach(i RANGE ${last})
    list(APPEND indices ${i})
  endforeach()
  set(${var} ${indices} PARENT_SCOPE)
endfunction()

function(veskns_first_board var rank)
  veskns_boards(boards)
  foreach(i IN LISTS boards)
    veskns_fact(board_rank boards ${i} rank)
    if(NOT board_rank LESS rank)
      set(${var} ${i} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${var} "" PARENT_SCOPE)
endfunction()
