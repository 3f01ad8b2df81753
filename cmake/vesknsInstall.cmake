# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Where the build installs, and its archive, header, guard script and
# manual. In: VESKNS_ARM, VESKNS_LIBDIR, VESKNS_MACHINE. Out: VESKNS_CMAKEDIR,
# VESKNS_INCLUDEDIR, and the pkg-config file's VESKNS_PC_INCLUDEDIR, _PC_GUARD.

# Install: one header and the manual, the same bytes from every build,
# and per machine an archive, a pkg-config file and the CMake package, so
# that builds share a prefix (doc/layout.md). The host's package is in its
# machine's folder, which CMake searches for a project of that machine
# only; the ARM builds' in lib/cmake/veskns, which a bare-metal project
# searches.
set(VESKNS_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/veskns)
if(NOT VESKNS_ARM)
  set(VESKNS_CMAKEDIR ${VESKNS_LIBDIR}/cmake/veskns)
endif()
# The ARM builds' header is in the machine's folder, which puts no host
# folder, and no host C library header, on an ARM kernel's include path.
set(VESKNS_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
set(VESKNS_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
if(VESKNS_ARM)
  set(VESKNS_INCLUDEDIR ${CMAKE_INSTALL_LIBDIR}/${VESKNS_MACHINE}/include)
  set(VESKNS_PC_INCLUDEDIR "\${pcfiledir}/../include")
endif()
install(TARGETS veskns EXPORT veskns ARCHIVE DESTINATION ${VESKNS_LIBDIR}
  FILE_SET HEADERS DESTINATION ${VESKNS_INCLUDEDIR})
if(VESKNS_ARM)
  install(FILES ${PROJECT_BINARY_DIR}/veskns-guard.ld DESTINATION ${VESKNS_LIBDIR})
  set(VESKNS_PC_GUARD " \${libdir}/veskns-guard.ld")
endif()
install(FILES man/veskns_strcat.9 DESTINATION ${CMAKE_INSTALL_MANDIR}/man9)
