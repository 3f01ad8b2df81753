# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The compilers project() found, held to what the build needs, and the
# machine they build for. In: own_toolchain, veskns_c_arm, veskns_cxx.
# Out: veskns_cxx_flags, VESKNS_ARM, VESKNS_KIND, _MACHINE, _PROCESSOR.

# A build of the library's own for this machine is the host archive, which
# its tests hold to GCC's code: its compilers, those CC and CXX name when
# set, are GCC for this machine. A refusal forgets the compilers found, so
# that the next configure takes them anew.
if(PROJECT_IS_TOP_LEVEL AND NOT CMAKE_CROSSCOMPILING)
  set(refusal)
  foreach(compiler "C|CC|cc" "CXX|CXX|c++")
    string(REPLACE "|" ";" compiler "${compiler}")
    list(POP_FRONT compiler lang env default)
    set(name ${env})
    set(fix "unset CC and CXX")
    set(cc "$ENV{${env}}")
    if(cc STREQUAL "")
      set(name CMAKE_${lang}_COMPILER)
      set(fix "give gcc and g++")
      set(cc "${CMAKE_${lang}_COMPILER}")
    endif()
    separate_arguments(command UNIX_COMMAND "${cc}")
    execute_process(COMMAND ${command} --version OUTPUT_VARIABLE version ERROR_QUIET)
    execute_process(COMMAND ${command} -dumpmachine OUTPUT_VARIABLE theirs OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${default} -dumpmachine OUTPUT_VARIABLE ours OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT version MATCHES "Free Software Foundation")
      set(refusal "${name}='${cc}' is not GCC; the host archive is built with gcc and g++: ${fix}")
    elseif(NOT theirs STREQUAL ours)
      set(refusal "${name}='${cc}' builds for ${theirs}, not this machine's ${ours}; the host archive is the host's: ${fix}")
    endif()
    if(refusal)
      unset(CMAKE_C_COMPILER CACHE)
      unset(CMAKE_CXX_COMPILER CACHE)
      file(REMOVE_RECURSE ${PROJECT_BINARY_DIR}/CMakeFiles/${CMAKE_VERSION})
      message(FATAL_ERROR "${refusal}")
    endif()
  endforeach()
endif()

# Which machine this build is for, by what the compiler makes, and its
# folder when installed. A project that finds the package gets this
# archive only when it builds for a processor that matches
# VESKNS_PROCESSOR, with pointers of this size.
veskns_compiler_flags(veskns_cxx_flags CXX)
veskns_arm_compiler(VESKNS_ARM ${CMAKE_CXX_COMPILER} ${veskns_cxx_flags})
if(veskns_c_arm AND NOT VESKNS_ARM AND NOT PROJECT_IS_TOP_LEVEL)
  message(FATAL_ERROR "veskns: the kernel's C compiler makes ARM code and its C++ compiler, "
    "${CMAKE_CXX_COMPILER}, does not, so the library would be built for the host: give CMAKE_CXX_COMPILER, "
    "e.g. -DCMAKE_CXX_COMPILER=${veskns_cxx}")
endif()
# The shipped archive is GCC's, built with the library's own toolchain; a
# kernel that builds the library with its own, as a part of itself or as
# an external project, may build it with Clang.
if(VESKNS_ARM)
  if(own_toolchain AND NOT CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    message(FATAL_ERROR "The ARM archive is built with GCC (Debian's arm-linux-gnueabi-g++); "
      "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} cannot give its code: it marks "
      "objects EABI version 5 or changes the routine's shape.")
  endif()
  set(VESKNS_KIND arm)
  set(VESKNS_MACHINE arm-apcs-gnu)
  set(VESKNS_PROCESSOR "^arm(v[4-7][a-z]*)?$")
else()
  set(VESKNS_KIND host)
  set(VESKNS_MACHINE ${CMAKE_LIBRARY_ARCHITECTURE})
  if(NOT VESKNS_MACHINE)
    string(TOLOWER ${CMAKE_SYSTEM_PROCESSOR}-${CMAKE_SYSTEM_NAME} VESKNS_MACHINE)
  endif()
  set(VESKNS_PROCESSOR "^${CMAKE_SYSTEM_PROCESSOR}$")
endif()
