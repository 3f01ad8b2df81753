# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The library: the archive's target and the flags of every build of its
# source. In: VESKNS_ARM, VESKNS_CALLER_FLAGS, VESKNS_LEVEL_FLAGS. Out: the
# targets veskns_flags, veskns and veskns::veskns; VESKNS_CLANG_FLAGS.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Archives hold no time stamps, owners or modes.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")

# The library's own flags, for the archive and for every build of its
# source in the tests: freestanding and optimised whatever the build type;
# byte loops stay byte loops (no strlen/memcpy calls, no vectors); reports
# and debug information name files relative to the top of the tree, and no
# build folder (the assembler's map only where the code is assembled at
# once: LTO's link would drop it with a warning); no .comment naming the
# compiler's package revision, which Debian's cross and native GCC of one
# version differ in. On the host each
# function starts a 64-byte line of its own, so that where a linker puts
# it cannot move its loops across one.
# Warnings fail the library's own build, not a kernel's that includes it.
add_library(veskns_flags INTERFACE)
target_compile_options(veskns_flags INTERFACE
  -O2 -g -Wall -Wextra $<$<BOOL:${PROJECT_IS_TOP_LEVEL}>:-Werror>
  -ffreestanding -fno-builtin -fno-exceptions -fno-rtti -fno-ident
  -fno-unwind-tables -fno-asynchronous-unwind-tables -fno-stack-protector
  $<$<CXX_COMPILER_ID:GNU>:-fno-tree-loop-distribute-patterns> -fno-tree-vectorize -fno-tree-slp-vectorize
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
  -ffile-prefix-map=${PROJECT_BINARY_DIR}/=
  -fdebug-prefix-map=${PROJECT_BINARY_DIR}=
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<BOOL:$<TARGET_PROPERTY:INTERPROCEDURAL_OPTIMIZATION>>>>:-Wa,--debug-prefix-map=${PROJECT_BINARY_DIR}=>)
if(VESKNS_ARM)
  veskns_caller_flags_for(own_flags CXX ${VESKNS_CALLER_FLAGS} ${VESKNS_LEVEL_FLAGS})
  target_compile_options(veskns_flags INTERFACE -marm ${own_flags})
else()
  target_compile_options(veskns_flags INTERFACE -falign-functions=64)
endif()
target_include_directories(veskns_flags INTERFACE ${PROJECT_SOURCE_DIR}/sys/lib/libkern)

add_library(veskns STATIC common/lib/libc/string/strcat.cpp)
target_sources(veskns PUBLIC FILE_SET HEADERS BASE_DIRS sys/lib/libkern/include
  FILES sys/lib/libkern/include/veskns.h)
target_link_libraries(veskns PRIVATE $<BUILD_INTERFACE:veskns_flags>)
set_target_properties(veskns PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_library(veskns::veskns ALIAS veskns)
# The ARM target brings its callers what they must share, in a kernel's
# build as installed. GCC's -m(no-)thumb-interwork goes to GCC alone:
# Clang, which always interworks, refuses it.
if(VESKNS_ARM)
  set(gcc_only $<NOT:$<OR:$<COMPILE_LANG_AND_ID:C,Clang>,$<COMPILE_LANG_AND_ID:CXX,Clang>,$<COMPILE_LANG_AND_ID:ASM,Clang>>>)
  veskns_clang_flags(VESKNS_CLANG_FLAGS ${VESKNS_CALLER_FLAGS})
  set(interface_flags)
  foreach(flag IN LISTS VESKNS_CALLER_FLAGS)
    if(NOT flag IN_LIST VESKNS_CLANG_FLAGS)
      set(flag "$<${gcc_only}:${flag}>")
    endif()
    list(APPEND interface_flags "${flag}")
  endforeach()
  target_compile_options(veskns INTERFACE ${interface_flags})
endif()
