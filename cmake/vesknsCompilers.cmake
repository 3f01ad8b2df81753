# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The compilers, before project(): a kernel's C++ compiler beside its C
# compiler. In: the kernel's C compiler, vesknsArmRank.cmake's functions.
# Out: veskns_c_arm, veskns_cxx; CMAKE_CXX_COMPILER when the kernel gave none.

# A kernel that builds the library as a part of itself, ARM code, may have
# enabled C alone: its C++ compiler is the one beside its C compiler, of
# the same name but g++, never the host's that CMake would find.
set(veskns_cxx)
if(CMAKE_PROJECT_NAME AND CMAKE_C_COMPILER_LOADED)
  veskns_compiler_flags(veskns_c_flags C)
  veskns_arm_compiler(veskns_c_arm "${CMAKE_C_COMPILER}" ${veskns_c_flags})
  set(veskns_cxx arm-linux-gnueabi-g++)
  get_filename_component(veskns_c_dir "${CMAKE_C_COMPILER}" DIRECTORY)
  get_filename_component(veskns_c_name "${CMAKE_C_COMPILER}" NAME)
  if(veskns_c_name MATCHES "^(.*)gcc(-[0-9.]+)?$")
    set(veskns_cxx ${CMAKE_MATCH_1}g++${CMAKE_MATCH_2})
  elseif(veskns_c_name MATCHES "^(.*)clang(-[0-9.]+)?$")
    set(veskns_cxx ${CMAKE_MATCH_1}clang++${CMAKE_MATCH_2})
  endif()
  if(veskns_c_arm AND NOT CMAKE_CXX_COMPILER_LOADED AND NOT CMAKE_CXX_COMPILER)
    find_program(veskns_cxx_found ${veskns_cxx} HINTS "${veskns_c_dir}" NO_CACHE)
    if(veskns_cxx_found)
      veskns_arm_compiler(veskns_cxx_arm "${veskns_cxx_found}" ${veskns_c_flags})
    endif()
    if(NOT veskns_cxx_arm)
      message(FATAL_ERROR "veskns: the kernel's C compiler makes ARM code and it has no C++ compiler for the "
        "library: give CMAKE_CXX_COMPILER, e.g. -DCMAKE_CXX_COMPILER=${veskns_cxx}")
    endif()
    set(CMAKE_CXX_COMPILER "${veskns_cxx_found}")
    if(CMAKE_C_COMPILER_TARGET)
      set(CMAKE_CXX_COMPILER_TARGET ${CMAKE_C_COMPILER_TARGET})
    endif()
    message(STATUS "veskns: C++ compiler ${veskns_cxx_found}, beside the kernel's C compiler")
  endif()
endif()
