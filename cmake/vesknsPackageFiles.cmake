# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The package's files: the CMake package, the pkg-config files and, on ARM,
# the toolchain files. In: vesknsLevel's names, VESKNS_CMAKEDIR, _PC_*,
# VESKNS_CLANG_FLAGS, the facts' levels. Out: their install rules.

include(CMakePackageConfigHelpers)
install(EXPORT veskns NAMESPACE veskns:: FILE veskns-${VESKNS_PACKAGE}.cmake DESTINATION ${VESKNS_CMAKEDIR})
write_basic_package_version_file(vesknsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
# The levels' names, as the package's messages give them.
set(level_names)
foreach(rank IN LISTS VESKNS_LEVEL_RANKS)
  string(APPEND level_names "set(_veskns_level_${rank}_name ${_veskns_level_${rank}_name})\n")
endforeach()
file(CONFIGURE OUTPUT veskns-${VESKNS_PACKAGE}-machine.cmake CONTENT [[
set(_veskns_kind @VESKNS_KIND@)
set(_veskns_package @VESKNS_PACKAGE@)
set(_veskns_build "@VESKNS_BUILD_NAME@")
set(_veskns_processor "@VESKNS_PROCESSOR@")
set(_veskns_pointer @CMAKE_SIZEOF_VOID_P@)
set(_veskns_rank "@VESKNS_RANK@")
set(_veskns_interwork "@VESKNS_INTERWORK@")
set(_veskns_caller_flags "@VESKNS_CALLER_FLAGS@")
@level_names@]] @ONLY)
install(FILES cmake/package/vesknsConfig.cmake cmake/package/vesknsArmRank.cmake cmake/package/vesknsCheck.cmake
  ${PROJECT_BINARY_DIR}/vesknsConfigVersion.cmake
  ${PROJECT_BINARY_DIR}/veskns-${VESKNS_PACKAGE}-machine.cmake DESTINATION ${VESKNS_CMAKEDIR})
# pkg-config --list-all names each build installed, by its level.
set(VESKNS_PC_WHAT ${VESKNS_MACHINE})
if(VESKNS_ARM)
  string(APPEND VESKNS_PC_WHAT ", ${VESKNS_ARCHIVE_LEVEL}")
  if(VESKNS_INTERWORK)
    string(APPEND VESKNS_PC_WHAT ", interworking")
  endif()
endif()
# On ARM a second file, NAME-clang, gives the flags as Clang takes them.
list(JOIN VESKNS_CALLER_FLAGS " " gcc_text)
list(JOIN VESKNS_CLANG_FLAGS " " clang_text)
set(pc_files "${VESKNS_PC_NAME}|${gcc_text}")
if(VESKNS_ARM)
  list(APPEND pc_files "${VESKNS_PC_NAME}-clang|${clang_text}")
endif()
foreach(pc IN LISTS pc_files)
  string(REPLACE "|" ";" pc "${pc}")
  list(POP_FRONT pc pc_name VESKNS_PC_FLAGS)
  if(VESKNS_PC_FLAGS)
    string(PREPEND VESKNS_PC_FLAGS " ")
  endif()
  configure_file(cmake/package/veskns.pc.in ${pc_name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc_name}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/${VESKNS_MACHINE}/pkgconfig)
endforeach()
if(VESKNS_ARM)
  # For a kernel's own CMake project: cross compilers, ARM, the flags a
  # caller shares on every object, this build, and this prefix to find the
  # package in; Debian's GCC for Linux (NAME.cmake) or for bare metal
  # (NAME-none-eabi.cmake), or Clang for bare metal with ld.lld
  # (NAME-clang.cmake).
  set(toolchains "|arm-linux-gnueabi-gcc|arm-linux-gnueabi-g++|${gcc_text}"
    "-none-eabi|arm-none-eabi-gcc|arm-none-eabi-g++|${gcc_text}" "-clang|clang|clang++|${clang_text}")
  foreach(toolchain IN LISTS toolchains)
    string(REPLACE "|" ";" toolchain "${toolchain}")
    list(POP_FRONT toolchain suffix VESKNS_TC_CC VESKNS_TC_CXX flags)
    set(VESKNS_TC_TARGET)
    if(suffix STREQUAL "-clang")
      set(VESKNS_TC_TARGET "foreach(_veskns_lang C CXX ASM)
  set(CMAKE_\${_veskns_lang}_COMPILER_TARGET arm-none-eabi)
endforeach()
# ld.lld: a Clang that finds arm-none-eabi-gcc would take its GNU ld.
set(CMAKE_EXE_LINKER_FLAGS_INIT -fuse-ld=lld)")
    endif()
    set(VESKNS_TOOLCHAIN_FLAGS "${flags} -march=${VESKNS_ARCHIVE_MARCH}")
    configure_file(cmake/package/arm-kernel.toolchain.cmake.in ${VESKNS_TOOLCHAIN}${suffix}.cmake @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/${VESKNS_TOOLCHAIN}${suffix}.cmake DESTINATION ${VESKNS_CMAKEDIR})
  endforeach()
endif()
