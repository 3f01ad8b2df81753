# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The build's manifest, installed last. In: VESKNS_CMAKEDIR, VESKNS_PACKAGE,
# VESKNS_MACHINE. Out: VESKNS_MANIFEST (cache, for tools/install.sh) and
# the install rule that writes it.

# The build's manifest, which make uninstall works from: each file
# this install put under the prefix, and each folder of the library's own
# (those below the prefix's include, lib and man folders) to remove once
# empty, ending in /; relative to the prefix, sorted, so that its bytes
# depend on neither the prefix nor DESTDIR. tools/install.sh finds it by
# VESKNS_MANIFEST.
set(VESKNS_MANIFEST ${VESKNS_CMAKEDIR}/veskns-${VESKNS_PACKAGE}-manifest.txt CACHE INTERNAL
  "the build's manifest, relative to the prefix")
string(CONFIGURE [[
set(_veskns_lines "@VESKNS_MANIFEST@")
set(_veskns_own "^(@CMAKE_INSTALL_INCLUDEDIR@|@CMAKE_INSTALL_LIBDIR@|@CMAKE_INSTALL_MANDIR@)$")
foreach(_veskns_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  file(RELATIVE_PATH _veskns_file "${CMAKE_INSTALL_PREFIX}" "${_veskns_file}")
  list(APPEND _veskns_lines "${_veskns_file}")
  get_filename_component(_veskns_dir "${_veskns_file}" DIRECTORY)
  while(_veskns_dir MATCHES "^[^/]+/" AND NOT _veskns_dir MATCHES "${_veskns_own}")
    list(APPEND _veskns_lines "${_veskns_dir}/")
    get_filename_component(_veskns_dir "${_veskns_dir}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES _veskns_lines)
list(SORT _veskns_lines)
list(JOIN _veskns_lines "\n" _veskns_lines)
file(WRITE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@VESKNS_MANIFEST@" "\
# veskns @PROJECT_VERSION@, build @VESKNS_PACKAGE@ (@VESKNS_MACHINE@), as installed under the prefix:
# make uninstall removes each file that no other build lists, then each folder (/) once empty.
${_veskns_lines}
")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/@VESKNS_MANIFEST@")
]] manifest_code @ONLY)
install(CODE "${manifest_code}")
