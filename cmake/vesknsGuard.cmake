# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The ARM archive's guard script, which its callers link. In:
# VESKNS_INTERWORK, _CALLER_FLAGS, _RANK, _ARCHIVE_LEVEL, _ARCHIVE_MARCH,
# _LEVEL_RANKS, _MACHINE, _LIBDIR. Out: veskns-guard.ld, linked by veskns.

# Thumb callers of an archive that does not interwork fail to link: the
# target, pkg-config and the documented lines link a script that says so
# (and, beside an archive that interworks, says nothing). So do callers
# of an older level than the archive's, each level of the facts below it
# by the symbol veskns.h defines for it (veskns_caller_arch_4, _4t, _5...),
# naming both levels and how to list the builds installed, then or later.
# A linker script names no object: each message says how to find those
# that carry the mark, with the kernel's own nm.
set(find "nm -A *.o | grep veskns_")
set(VESKNS_THUMB_ASSERT)
if(NOT VESKNS_INTERWORK)
  set(VESKNS_THUMB_ASSERT "ASSERT(!DEFINED(veskns_thumb_caller), \"veskns: Thumb code calls the ARM archive, \
which does not interwork: compile that code with -marm, or link an archive built with -mthumb-interwork \
(${find}thumb_caller names it)\")")
endif()
set(abi ${VESKNS_CALLER_FLAGS})
list(FILTER abi INCLUDE REGEX "^-m(abi|float-abi)=")
list(JOIN abi " " abi)
set(VESKNS_EABI_ASSERT "ASSERT(!DEFINED(veskns_caller_eabi), \"veskns: code built for the EABI calls the ARM \
archive, pre-EABI code: compile it with ${abi} (${find}caller_eabi names it)\")")
# ARMv5T, which no build is for, is marked apart from ARMv5TE (rank 50):
# an archive of ARMv5TE or later stops it as an older level.
set(VESKNS_LEVEL_ASSERTS)
set(older_levels)
foreach(rank IN LISTS VESKNS_LEVEL_RANKS)
  if(rank LESS VESKNS_RANK)
    veskns_arm_mark(arch ${rank})
    veskns_level(${rank})
    list(APPEND older_levels "${arch}|${VESKNS_LEVEL_NAME}")
  endif()
endforeach()
if(NOT VESKNS_RANK LESS 50)
  list(APPEND older_levels "5t|ARMv5T")
endif()
foreach(older IN LISTS older_levels)
  string(REPLACE "|" ";" older "${older}")
  list(GET older 0 arch)
  list(GET older 1 name)
  string(APPEND VESKNS_LEVEL_ASSERTS "ASSERT(!DEFINED(veskns_caller_arch_${arch}), \"veskns: code built for \
${name} calls the ${VESKNS_ARCHIVE_LEVEL} archive, which its core may not run: compile it with \
-march=${VESKNS_ARCHIVE_MARCH} or later, or link a build for ${name} or older (\
PKG_CONFIG_LIBDIR=PREFIX/${CMAKE_INSTALL_LIBDIR}/${VESKNS_MACHINE}/pkgconfig pkg-config --list-all lists the builds \
installed in PREFIX; ${find}caller_arch_${arch} names the code)\")\n")
endforeach()
configure_file(cmake/package/veskns-guard.ld.in veskns-guard.ld @ONLY)
target_link_libraries(veskns INTERFACE $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/veskns-guard.ld>
  $<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${VESKNS_LIBDIR}/veskns-guard.ld>)
