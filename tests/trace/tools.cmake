# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The trace's host programs, which run a linked archive under Unicorn.
# FACTS_DIR: the folder of the build's facts.h, the definitions that hold
# the routine to the facts; VESKNS_ARM: the tree is the ARM one, which
# also counts for make bench.

find_package(PkgConfig REQUIRED)
pkg_check_modules(unicorn REQUIRED IMPORTED_TARGET unicorn)
pkg_check_modules(libelf REQUIRED IMPORTED_TARGET libelf)

add_library(trace_machine STATIC image.cpp machine.cpp)
target_compile_options(trace_machine PUBLIC -O2 -Wall -Wextra -Werror)
target_link_libraries(trace_machine PUBLIC PkgConfig::unicorn PkgConfig::libelf)

# VESKNS_TRACE_HOST: on the host, the trace of the host archive is built
# only where host.h names the host's convention.
if(VESKNS_ARM OR VESKNS_TRACE_HOST)
  add_executable(trace trace.cpp)
  target_include_directories(trace PRIVATE ${FACTS_DIR})
  target_link_libraries(trace PRIVATE trace_machine)
endif()
if(VESKNS_ARM)
  add_executable(count count.cpp)
  target_include_directories(count PRIVATE ${FACTS_DIR})
  target_link_libraries(count PRIVATE trace_machine)
endif()
