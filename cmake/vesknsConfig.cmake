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
# share its caller's flags (the machine file's: its ABI and floating point,
# and ARM state unless the archive interworks), for its level or a later
# one. The target brings those flags to the code that links it; a project
# whose own flags say otherwise would fail only at link time, so it is
# told here.
set(_veskns_bad)
if(_veskns_kind STREQUAL arm)
  include("${CMAKE_CURRENT_LIST_DIR}/vesknsArmRank.cmake")
  string(TOUPPER "${CMAKE_BUILD_TYPE}" _veskns_config)
  set(_veskns_flags)
  foreach(_veskns_var CMAKE_C_COMPILER_ARG1 CMAKE_CXX_COMPILER_ARG1 CMAKE_ASM_COMPILER_ARG1
      CMAKE_C_FLAGS CMAKE_CXX_FLAGS CMAKE_ASM_FLAGS
      CMAKE_C_FLAGS_${_veskns_config} CMAKE_CXX_FLAGS_${_veskns_config})
    separate_arguments(_veskns_list UNIX_COMMAND "${${_veskns_var}}")
    list(APPEND _veskns_flags ${_veskns_list})
    foreach(_veskns_flag IN LISTS _veskns_list)
      foreach(_veskns_ours IN LISTS _veskns_caller_flags)
        string(REGEX MATCH "^-m(abi|float-abi)=" _veskns_option "${_veskns_ours}")
        if(_veskns_option AND _veskns_flag MATCHES "^${_veskns_option}" AND NOT _veskns_flag STREQUAL _veskns_ours)
          list(APPEND _veskns_bad "${_veskns_var} has ${_veskns_flag}: use ${_veskns_ours}")
        elseif(_veskns_ours STREQUAL "-marm" AND _veskns_flag STREQUAL "-mthumb")
          list(APPEND _veskns_bad "${_veskns_var} has -mthumb: use -marm (this archive does not interwork)")
        endif()
      endforeach()
    endforeach()
  endforeach()
  # The level, where the project's flags name one; a level set on its own
  # targets is its own affair.
  set(_veskns_level 100)
  if(_veskns_flags MATCHES "(^|;)-m(arch|cpu)=")
    veskns_arm_rank(_veskns_level "${_veskns_cc}" ${_veskns_flags} ${_veskns_caller_flags})
  endif()
  if(_veskns_level LESS _veskns_rank)
    veskns_arm_level(_veskns_theirs ${_veskns_level})
    veskns_arm_level(_veskns_ours ${_veskns_rank})
    list(APPEND _veskns_bad "the project's flags build for ${_veskns_theirs}, older than the archive's \
${_veskns_ours}: give a -march or -mcpu of ${_veskns_ours} or later")
  endif()
endif()

if(_veskns_kind AND NOT _veskns_bad)
  include("${CMAKE_CURRENT_LIST_DIR}/veskns-${_veskns_kind}.cmake")
  # What every object linked with the archive must be compiled with; for
  # a project whose toolchain does not give it: add_compile_options(...).
  set(veskns_COMPILE_OPTIONS ${_veskns_caller_flags})
  # Freestanding code: linking it needs no C++ runtime.
  get_target_property(_veskns_configs veskns::veskns IMPORTED_CONFIGURATIONS)
  foreach(_veskns_config IN LISTS _veskns_configs)
    set_property(TARGET veskns::veskns
      PROPERTY IMPORTED_LINK_INTERFACE_LANGUAGES_${_veskns_config} C)
  endforeach()
elseif(_veskns_bad)
  list(JOIN _veskns_bad ";\n  " _veskns_bad)
  set(veskns_FOUND FALSE)
  list(JOIN _veskns_caller_flags " " _veskns_shared)
  set(veskns_NOT_FOUND_MESSAGE "this project's flags cannot link with the ARM veskns archive, \
pre-EABI code whose callers must share ${_veskns_shared}:\n  ${_veskns_bad}")
else()
  set(veskns_FOUND FALSE)
  set(veskns_NOT_FOUND_MESSAGE
    "no veskns archive installed for ${_veskns_seen} (${CMAKE_SIZEOF_VOID_P}-byte pointers)")
endif()

# A plain toolchain gives the shared flags only to the targets that link
# veskns::veskns. Once the project is read, every other target that
# compiles code must have them from its own options, its flags or what it
# links; the project is told which lack them, and the one line to add.
function(_veskns_has_flags var target depth)
  get_property(abi GLOBAL PROPERTY _veskns_abi)
  get_target_property(opts ${target} INTERFACE_COMPILE_OPTIONS)
  if(depth EQUAL 0)
    get_target_property(opts ${target} COMPILE_OPTIONS)
  endif()
  set(found OFF)
  if(opts MATCHES "${abi}" OR target STREQUAL "veskns::veskns")
    set(found ON)
  elseif(depth LESS 8)
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    if(depth EQUAL 0)
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET ${link})
        math(EXPR next "${depth} + 1")
        _veskns_has_flags(found ${link} ${next})
        if(found)
          break()
        endif()
      endif()
    endforeach()
  endif()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

function(_veskns_check_targets)
  set(dirs "${CMAKE_SOURCE_DIR}")
  set(lacking)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  get_property(abi GLOBAL PROPERTY _veskns_abi)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      _veskns_has_flags(has ${target} 0)
      if(has)
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      foreach(lang C CXX ASM)
        if(NOT CMAKE_${lang}_COMPILER_LOADED
            OR "${CMAKE_${lang}_COMPILER_ARG1} ${CMAKE_${lang}_FLAGS} ${CMAKE_${lang}_FLAGS_${config}}"
               MATCHES "${abi}")
          continue()
        endif()
        foreach(source IN LISTS sources)
          get_filename_component(ext "${source}" LAST_EXT)
          string(SUBSTRING "${ext}" 1 -1 ext)
          if(ext IN_LIST CMAKE_${lang}_SOURCE_FILE_EXTENSIONS)
            list(APPEND lacking "${target} (${lang})")
            break()
          endif()
        endforeach()
      endforeach()
    endforeach()
  endwhile()
  if(lacking)
    list(JOIN lacking ", " lacking)
    get_property(flags GLOBAL PROPERTY _veskns_caller_flags)
    list(JOIN flags " " flags)
    message(FATAL_ERROR "veskns: ${lacking} would be compiled without the flags that every object \
linked with the ARM archive must share (${flags}), and the link would fail. After \
find_package(veskns), put them on every target:\n  add_compile_options(\${veskns_COMPILE_OPTIONS})\n\
or configure with the installed toolchain file, ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/arm-apcs-gnu.cmake.")
  endif()
endfunction()

get_property(_veskns_deferred GLOBAL PROPERTY _veskns_caller_flags SET)
if(_veskns_kind STREQUAL arm AND NOT _veskns_bad AND NOT _veskns_deferred)
  set_property(GLOBAL PROPERTY _veskns_caller_flags ${_veskns_caller_flags})
  # The flag that tells a target compiled for the archive: its ABI.
  set(_veskns_abi ${_veskns_caller_flags})
  list(FILTER _veskns_abi INCLUDE REGEX "^-mabi=")
  set_property(GLOBAL PROPERTY _veskns_abi ${_veskns_abi})
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _veskns_check_targets)
endif()
