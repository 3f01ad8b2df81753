# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The facts that the build, the tests and the documents share, read from
# their one home, cmake/facts.json.
# veskns_fact(VAR KEY...): the value at KEY..., a list for an array.
# veskns_fact_count(VAR KEY...): how many items the array at KEY... has.
# veskns_level(RANK): VESKNS_LEVEL_NAME, _MARCH, _TRACE_CORE, _TRACE_NAME
# of the level of that rank, or FATAL_ERROR when there is none.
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

function(veskns_fact_count var)
  string(JSON n LENGTH "${_veskns_facts}" ${ARGN})
  set(${var} ${n} PARENT_SCOPE)
endfunction()

function(veskns_level rank)
  veskns_fact_count(n levels)
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    veskns_fact(r levels ${i} rank)
    if(r EQUAL rank)
      foreach(key name march trace_core trace_name)
        string(TOUPPER ${key} k)
        veskns_fact(v levels ${i} ${key})
        set(VESKNS_LEVEL_${k} "${v}" PARENT_SCOPE)
      endforeach()
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "cmake/facts.json has no ARM level of rank ${rank}")
endfunction()
