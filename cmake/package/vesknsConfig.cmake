# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# find_package(veskns): the archive built for the machine the project builds
# for, as the imported target veskns::veskns; not found for any other, nor
# for an ARM project whose flags cannot link with the ARM archive.

include("${CMAKE_CURRENT_LIST_DIR}/vesknsArmRank.cmake")
# The machine the project builds for: ARM when its compiler, with its
# first arguments and Clang's target, makes ARM code, as the library's
# build decides, else the processor it names (on a 32-bit ARM machine,
# one that the ARM archive's processors match: a compiler that is not
# ARM's never takes the ARM archive).
set(_veskns_lang C)
if(NOT CMAKE_C_COMPILER)
  set(_veskns_lang CXX)
endif()
set(_veskns_cc "${CMAKE_${_veskns_lang}_COMPILER}")
veskns_compiler_flags(_veskns_cc_flags ${_veskns_lang})
set(_veskns_seen "${CMAKE_SYSTEM_PROCESSOR}")
set(_veskns_arm)
if(_veskns_cc)
  veskns_arm_compiler(_veskns_arm "${_veskns_cc}" ${_veskns_cc_flags})
  if(_veskns_arm)
    set(_veskns_seen arm)
  endif()
endif()

# A project for this machine, whose toolchain names no other, is told of
# the machine its compiler builds for, as Debian names it (i386-linux-gnu
# for -m32 on x86_64), not the processor this machine runs.
set(_veskns_named "${_veskns_seen}")
if(_veskns_cc AND NOT _veskns_arm AND NOT CMAKE_CROSSCOMPILING)
  separate_arguments(_veskns_lang_flags UNIX_COMMAND "${CMAKE_${_veskns_lang}_FLAGS}")
  execute_process(COMMAND "${_veskns_cc}" ${_veskns_cc_flags} ${_veskns_lang_flags} -print-multiarch
    OUTPUT_VARIABLE _veskns_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _veskns_rc)
  if(_veskns_rc EQUAL 0 AND _veskns_multiarch MATCHES "^[a-z0-9_]+-[a-z0-9_-]+$")
    set(_veskns_named ${_veskns_multiarch})
  endif()
endif()

# A prefix may hold several builds for a machine: the default one, and
# others by name (VESKNS_BUILD, e.g. armv5te-interwork), for a level or
# interworking of their own. The project's machine and VESKNS_BUILD choose.
file(GLOB _veskns_machines "${CMAKE_CURRENT_LIST_DIR}/veskns-*-machine.cmake")
set(_veskns_found)
set(_veskns_builds)
foreach(_veskns_machine IN LISTS _veskns_machines)
  include("${_veskns_machine}")  # _veskns_kind, _veskns_package, _veskns_build, _veskns_processor, ...
  if(_veskns_seen MATCHES "${_veskns_processor}" AND CMAKE_SIZEOF_VOID_P EQUAL _veskns_pointer
      AND NOT (_veskns_kind STREQUAL arm AND _veskns_cc AND NOT _veskns_arm))
    set(_veskns_name ${_veskns_kind})
    if(_veskns_rank)
      veskns_arm_level(_veskns_name ${_veskns_rank})
    endif()
    if(_veskns_interwork)
      string(APPEND _veskns_name ", interworking")
    endif()
    if(_veskns_build)
      list(APPEND _veskns_builds "VESKNS_BUILD=${_veskns_build} (${_veskns_name})")
    else()
      list(PREPEND _veskns_builds "the default (${_veskns_name})")
    endif()
    if("${_veskns_build}" STREQUAL "${VESKNS_BUILD}")
      set(_veskns_found ${_veskns_machine})
    endif()
  endif()
endforeach()
set(_veskns_kind)
if(_veskns_found)
  include("${_veskns_found}")
endif()
list(JOIN _veskns_builds ", " _veskns_builds)

# An ARM project whose own flags cannot link with the archive is told so.
include("${CMAKE_CURRENT_LIST_DIR}/vesknsCheck.cmake")
set(_veskns_bad)
if(_veskns_kind STREQUAL arm)
  # As the project's compiler takes them (the targets' file below reads
  # the machine files again).
  veskns_caller_flags_for(_veskns_flags ${_veskns_lang} ${_veskns_caller_flags})
  veskns_refusal(_veskns_bad "${_veskns_cc}" ${_veskns_rank} ${_veskns_flags})
endif()

if(_veskns_kind AND NOT _veskns_bad)
  include("${CMAKE_CURRENT_LIST_DIR}/veskns-${_veskns_package}.cmake")
  # What every object linked with the archive must be compiled with; for
  # a project whose toolchain does not give it: add_compile_options(...).
  set(veskns_COMPILE_OPTIONS ${_veskns_flags})
  # Freestanding code: linking it needs no C++ runtime.
  get_target_property(_veskns_configs veskns::veskns IMPORTED_CONFIGURATIONS)
  foreach(_veskns_config IN LISTS _veskns_configs)
    set_property(TARGET veskns::veskns
      PROPERTY IMPORTED_LINK_INTERFACE_LANGUAGES_${_veskns_config} C)
  endforeach()
elseif(_veskns_bad)
  set(veskns_FOUND FALSE)
  set(veskns_NOT_FOUND_MESSAGE "${_veskns_bad}")
  if(_veskns_builds MATCHES ",")
    string(APPEND veskns_NOT_FOUND_MESSAGE "\n  Installed builds: ${_veskns_builds}; VESKNS_BUILD chooses one.")
  endif()
elseif(_veskns_builds)
  set(veskns_FOUND FALSE)
  set(veskns_NOT_FOUND_MESSAGE "no veskns build VESKNS_BUILD=${VESKNS_BUILD} installed for \
${_veskns_named}; installed: ${_veskns_builds}")
else()
  set(veskns_FOUND FALSE)
  set(veskns_NOT_FOUND_MESSAGE
    "no veskns archive installed for ${_veskns_named} (${CMAKE_SIZEOF_VOID_P}-byte pointers)")
endif()

# A plain toolchain gives the shared flags only to the targets that link
# veskns::veskns: the rest of what an executable links must have them too.
if(_veskns_kind STREQUAL arm AND NOT _veskns_bad)
  veskns_check_targets_later(veskns::veskns ${_veskns_flags})
endif()
