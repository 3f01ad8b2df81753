# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The ARM library as a part of a kernel's project, checked as the installed
# package checks one. In: VESKNS_CALLER_FLAGS, VESKNS_RANK, the kernel's C
# compiler. Out: veskns_COMPILE_OPTIONS in the kernel's scope.

# A project of which the library is a part is held to what its callers
# must share as the installed package holds one, and gets the same variable.
include(${CMAKE_CURRENT_LIST_DIR}/package/vesknsCheck.cmake)
veskns_caller_flags_for(kernel_flags C ${VESKNS_CALLER_FLAGS})
veskns_refusal(refusal ${CMAKE_C_COMPILER} ${VESKNS_RANK} ${kernel_flags})
if(refusal)
  message(FATAL_ERROR "${refusal}")
endif()
veskns_check_targets_later(veskns::veskns ${kernel_flags})
set(veskns_COMPILE_OPTIONS ${kernel_flags} PARENT_SCOPE)
