# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# find_package(veskns): the archive built for the machine the project builds
# for, as the imported target veskns::veskns; not found for any other, nor
# for an ARM project whose flags cannot link with the ARM archive.

# A toolchain that names no processor: the compiler tells.
set(_veskns_seen "${CMAKE_SYSTEM_PROCESSOR}")
set(_veskns_cc "${CMAKE_C_COMPILER}")
if(NOT _veskns_cc)
  set(_veskns_cc "${CMAKE_CXX_COMPILER}")
endif()
if(NOT _veskns_seen AND _veskns_cc)
  execute_process(COMMAND "${_veskns_cc}" -dM -E -x c /dev/null
    OUTPUT_VARIABLE _veskns_macros ERROR_QUIET)
  if(_veskns_macros MATCHES "#define __arm__ 1")
    set(_veskns_seen arm)
  endif()
endif()

file(GLOB _veskns_machines "${CMAKE_CURRENT_LIST_DIR}/veskns-*-machine.cmake")
set(_veskns_kind)
foreach(_veskns_machine IN LISTS _veskns_machines)
  include("${_veskns_machine}")  # _veskns_kind, _veskns_processor, _veskns_pointer, ...
  if(_veskns_seen MATCHES "${_veskns_processor}" AND CMAKE_SIZEOF_VOID_P EQUAL _veskns_pointer)
    break()
  endif()
  set(_veskns_kind)
endforeach()

# The ARM archive is pre-EABI ARM code: every object it is linked with must
# be -mabi=apcs-gnu -mfloat-abi=soft, in ARM state unless the archive
# interworks, for its level or a later one. The target brings those flags
# to the code that links it; a project whose own flags say otherwise would
# fail only at link time, so it is told here.
set(_veskns_bad)
if(_veskns_kind STREQUAL arm)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" _veskns_config)
  set(_veskns_flags)
  foreach(_veskns_var CMAKE_C_FLAGS CMAKE_CXX_FLAGS CMAKE_ASM_FLAGS
      CMAKE_C_FLAGS_${_veskns_config} CMAKE_CXX_FLAGS_${_veskns_config})
    separate_arguments(_veskns_list UNIX_COMMAND "${${_veskns_var}}")
    list(APPEND _veskns_flags ${_veskns_list})
    foreach(_veskns_flag IN LISTS _veskns_list)
      if(_veskns_flag MATCHES "^-mabi=" AND NOT _veskns_flag STREQUAL "-mabi=apcs-gnu")
        list(APPEND _veskns_bad "${_veskns_var} has ${_veskns_flag}: use -mabi=apcs-gnu")
      elseif(_veskns_flag MATCHES "^-mfloat-abi=" AND NOT _veskns_flag STREQUAL "-mfloat-abi=soft")
        list(APPEND _veskns_bad "${_veskns_var} has ${_veskns_flag}: use -mfloat-abi=soft")
      elseif(_veskns_flag STREQUAL "-mthumb" AND NOT _veskns_interwork)
        list(APPEND _veskns_bad "${_veskns_var} has -mthumb: use -marm (this archive does not interwork)")
      endif()
    endforeach()
  endforeach()
  # The level, where the project's flags name one; a level set on its own
  # targets is its own affair.
  set(_veskns_level 100)
  if(_veskns_flags MATCHES "(^|;)-m(arch|cpu)=")
    include("${CMAKE_CURRENT_LIST_DIR}/vesknsArmRank.cmake")
    veskns_arm_rank(_veskns_level "${_veskns_cc}" ${_veskns_flags} -mabi=apcs-gnu -mfloat-abi=soft)
  endif()
  if(_veskns_level LESS _veskns_rank)
    list(APPEND _veskns_bad "the project's flags build for an older ARM level than the archive's \
(rank ${_veskns_level} against ${_veskns_rank}; 40 ARMv4, 41 ARMv4T, 50 ARMv5, 60 ARMv6, 70 ARMv7): \
give a -march or -mcpu of the archive's level or later")
  endif()
endif()

if(_veskns_kind AND NOT _veskns_bad)
  include("${CMAKE_CURRENT_LIST_DIR}/veskns-${_veskns_kind}.cmake")
  # Freestanding code: linking it needs no C++ runtime.
  get_target_property(_veskns_configs veskns::veskns IMPORTED_CONFIGURATIONS)
  foreach(_veskns_config IN LISTS _veskns_configs)
    set_property(TARGET veskns::veskns
      PROPERTY IMPORTED_LINK_INTERFACE_LANGUAGES_${_veskns_config} C)
  endforeach()
elseif(_veskns_bad)
  list(JOIN _veskns_bad ";\n  " _veskns_bad)
  set(veskns_FOUND FALSE)
  set(veskns_NOT_FOUND_MESSAGE "this project's flags cannot link with the ARM veskns archive, \
pre-EABI code whose callers must share -mabi=apcs-gnu -mfloat-abi=soft and ARM state:\n  ${_veskns_bad}")
else()
  set(veskns_FOUND FALSE)
  set(veskns_NOT_FOUND_MESSAGE
    "no veskns archive installed for ${_veskns_seen} (${CMAKE_SIZEOF_VOID_P}-byte pointers)")
endif()
