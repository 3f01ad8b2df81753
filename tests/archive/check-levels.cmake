# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The rank the compiler makes of each level's -march (cmake/package/vesknsArmRank.cmake,
# which the build and the installed package use) is the rank the facts
# give it, so that boards, trace cores and the package order levels alike.
# usage: cmake -DCOMPILER=ARM_C_COMPILER -P check-levels.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/vesknsFacts.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/package/vesknsArmRank.cmake)
set(bad 0)
foreach(rank IN LISTS VESKNS_LEVEL_RANKS)
  veskns_level(${rank})
  veskns_arm_rank(made ${COMPILER} -march=${VESKNS_LEVEL_MARCH})
  if(made EQUAL rank)
    message("ok: -march=${VESKNS_LEVEL_MARCH} ranks ${rank}, ${VESKNS_LEVEL_NAME}")
  else()
    message("FAIL: -march=${VESKNS_LEVEL_MARCH} ranks ${made}; the facts give ${VESKNS_LEVEL_NAME} rank ${rank}")
    set(bad 1)
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "the level ranks disagree with cmake/facts.json")
endif()
