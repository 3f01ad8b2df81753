# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The ARM level of a set of flags, as a rank that orders levels: 40 for
# ARMv4, 41 ARMv4T, 50 ARMv5TE, 60 ARMv6, 70 ARMv7-A (10 times the
# architecture, 41 for Thumb on ARMv4); 0 when the flags name none.
# The build, the package, the boards and the trace all order levels so.
# veskns_arm_rank(VAR COMPILER FLAG...): the rank COMPILER makes of FLAG...
# in ARM state, with software floating point unless they say otherwise
# (a hard-float GCC, Debian armhf's, refuses a level with no FPU).
# veskns_arm_mark(VAR RANK): the level's part of the symbol veskns.h marks
# its callers with (veskns_caller_arch_4, _4t, _5...): the architecture,
# 4t for rank 41. veskns_arm_level(VAR RANK): the level's name, as
# cmake/facts.json gives it (_veskns_level_RANK_name: the build reads the
# facts, the package's machine files hold their names), else ARMvN.
# veskns_names_level(VAR FLAG...): ON when FLAG... name a level or core
# (-march= or -mcpu=), OFF when the compiler's default would stand.
# veskns_arm_compiler(VAR COMPILER [FLAG...]): ON when COMPILER makes
# 32-bit ARM code for the ARM archive, whatever the toolchain names as its
# processor: the build and the package tell ARM from the host so. On a
# 32-bit ARM machine (armhf, armel) a build that is not a cross build and
# whose compiler makes EABI code for Linux (__ARM_EABI__, __linux__), the
# machine's own, is the host's, not ARM; arm-none-eabi-gcc's is ARM.
# veskns_compiler_flags(VAR LANG): what CMake adds to LANG's compiler's
# command, its first arguments and Clang's target, for asking it so.
# veskns_clang_flags(VAR FLAG...): FLAG... as Clang takes them: without
# GCC's -m(no-)thumb-interwork, since Clang always interworks.
# veskns_caller_flags_for(VAR LANG FLAG...): the callers' flags FLAG... as
# LANG's compiler takes them.
function(veskns_arm_rank var compiler)
  execute_process(COMMAND "${compiler}" -mfloat-abi=soft ${ARGN} -marm -dM -E -x c /dev/null
    OUTPUT_VARIABLE macros ERROR_QUIET)
  set(rank 0)
  if(macros MATCHES "#define __ARM_ARCH ([0-9]+)")
    math(EXPR rank "${CMAKE_MATCH_1} * 10")
    if(rank EQUAL 40 AND macros MATCHES "__ARM_ARCH_ISA_THUMB")
      set(rank 41)
    endif()
  endif()
  set(${var} ${rank} PARENT_SCOPE)
endfunction()

function(veskns_arm_mark var rank)
  math(EXPR arch "${rank} / 10")
  if(rank EQUAL 41)
    set(arch 4t)
  endif()
  set(${var} ${arch} PARENT_SCOPE)
endfunction()

function(veskns_arm_compiler var compiler)
  execute_process(COMMAND "${compiler}" ${ARGN} -dM -E -x c /dev/null OUTPUT_VARIABLE macros ERROR_QUIET)
  set(${var} OFF PARENT_SCOPE)
  if(macros MATCHES "#define __arm__ 1" AND NOT (macros MATCHES "#define __ARM_EABI__ 1"
      AND macros MATCHES "#define __linux__ 1" AND NOT CMAKE_CROSSCOMPILING
      AND CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^arm"))
    set(${var} ON PARENT_SCOPE)
  endif()
endfunction()

function(veskns_arm_level var rank)
  if(DEFINED _veskns_level_${rank}_name)
    set(${var} ${_veskns_level_${rank}_name} PARENT_SCOPE)
  else()
    math(EXPR v "${rank} / 10")
    set(${var} ARMv${v} PARENT_SCOPE)
  endif()
endfunction()

function(veskns_names_level var)
  set(${var} OFF PARENT_SCOPE)
  if(ARGN MATCHES "(^|;)-m(arch|cpu)=")
    set(${var} ON PARENT_SCOPE)
  endif()
endfunction()

function(veskns_compiler_flags var lang)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_${lang}_COMPILER_ARG1}")
  if(CMAKE_${lang}_COMPILER_TARGET)
    list(APPEND flags --target=${CMAKE_${lang}_COMPILER_TARGET})
  endif()
  set(${var} ${flags} PARENT_SCOPE)
endfunction()

function(veskns_clang_flags var)
  set(flags ${ARGN})
  list(FILTER flags EXCLUDE REGEX "^-m(no-)?thumb-interwork$")
  set(${var} ${flags} PARENT_SCOPE)
endfunction()

function(veskns_caller_flags_for var lang)
  set(flags ${ARGN})
  if(CMAKE_${lang}_COMPILER_ID MATCHES "Clang")
    veskns_clang_flags(flags ${flags})
  endif()
  set(${var} ${flags} PARENT_SCOPE)
endfunction()
