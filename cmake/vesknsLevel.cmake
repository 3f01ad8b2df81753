# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The ARM level and the build's name. In: VESKNS_ARM, VESKNS_ARM_FLAGS,
# VESKNS_KIND, VESKNS_MACHINE, veskns_cxx_flags, the facts. Out: on ARM
# VESKNS_LEVEL_FLAGS, _RANK, _INTERWORK, _CALLER_FLAGS, _ARCHIVE_LEVEL and
# _ARCHIVE_MARCH; VESKNS_BUILD_NAME, _PACKAGE, _PC_NAME, _PC_LIBDIR,
# _TOOLCHAIN(_BUILD), _LIBDIR, _SHIPPED; GNUInstallDirs' CMAKE_INSTALL_*.

# ARM: the pre-EABI convention and software floating point, in ARM state
# unless Thumb interworking is asked for (ARMv4 has no Thumb). These are
# what every object linked with the archive must share; the level is the
# caller's own, at least the archive's, which is ARMv4 unless a level or
# core is given, so that every ARM core runs it.
if(VESKNS_ARM)
  separate_arguments(VESKNS_LEVEL_FLAGS UNIX_COMMAND "${VESKNS_ARM_FLAGS}")
  veskns_level(${VESKNS_DEFAULT_RANK})
  set(default_march ${VESKNS_LEVEL_MARCH})
  veskns_names_level(named ${VESKNS_LEVEL_FLAGS})
  if(named)
    veskns_arm_rank(VESKNS_RANK ${CMAKE_CXX_COMPILER} ${veskns_cxx_flags} ${VESKNS_LEVEL_FLAGS})
  else()
    list(PREPEND VESKNS_LEVEL_FLAGS -march=${default_march})
    set(VESKNS_RANK ${VESKNS_DEFAULT_RANK})
  endif()
  if(NOT VESKNS_RANK)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} makes no ARM level of ${VESKNS_LEVEL_FLAGS}")
  endif()
  if(VESKNS_LEVEL_FLAGS MATCHES "(^|;)-mthumb-interwork(;|$)")
    set(VESKNS_INTERWORK ON)
    veskns_fact(VESKNS_CALLER_FLAGS caller_flags interwork)
  else()
    set(VESKNS_INTERWORK OFF)
    veskns_fact(VESKNS_CALLER_FLAGS caller_flags arm)
  endif()
  # The archive's level, as the messages and the package's files name it.
  veskns_level(${VESKNS_RANK})
  set(VESKNS_ARCHIVE_LEVEL ${VESKNS_LEVEL_NAME})
  set(VESKNS_ARCHIVE_MARCH ${VESKNS_LEVEL_MARCH})
endif()
# Which of the ARM builds a prefix may hold this is: the default one
# (the default level, no interworking) has no name; another is named by
# its level or core and interworking, e.g. armv5te-interwork, and installs
# beside it, as GCC's multilib folders do. VESKNS_PACKAGE names its files.
set(VESKNS_BUILD_NAME)
set(VESKNS_PACKAGE ${VESKNS_KIND})
if(VESKNS_ARM)
  string(REGEX MATCHALL "-m(arch|cpu)=[^;]+" level "${VESKNS_LEVEL_FLAGS}")
  list(GET level -1 level)
  string(REGEX REPLACE "^-m(arch|cpu)=" "" level "${level}")
  if(VESKNS_INTERWORK)
    set(VESKNS_BUILD_NAME ${level}-interwork)
  elseif(NOT level STREQUAL default_march)
    set(VESKNS_BUILD_NAME ${level})
  endif()
endif()
# Its files: the package's, the pkg-config file in the machine's
# pkg-config folder (veskns on the host; on ARM veskns-arm or
# veskns-arm-NAME, which no search for the host's veskns can take) and the
# toolchain file.
set(VESKNS_PC_NAME veskns)
if(VESKNS_ARM)
  set(VESKNS_PC_NAME veskns-arm)
endif()
set(VESKNS_PC_LIBDIR)
set(VESKNS_TOOLCHAIN arm-apcs-gnu)
set(VESKNS_TOOLCHAIN_BUILD)
if(VESKNS_BUILD_NAME)
  set(VESKNS_PACKAGE arm-${VESKNS_BUILD_NAME})
  set(VESKNS_PC_NAME veskns-arm-${VESKNS_BUILD_NAME})
  set(VESKNS_PC_LIBDIR /${VESKNS_BUILD_NAME})
  set(VESKNS_TOOLCHAIN arm-apcs-gnu-${VESKNS_BUILD_NAME})
  set(VESKNS_TOOLCHAIN_BUILD "set(VESKNS_BUILD ${VESKNS_BUILD_NAME})")
endif()

# Where this machine's archive installs, under a folder of its own, and
# another build's in a folder of its name within.
set(CMAKE_INSTALL_LIBDIR lib CACHE PATH "Archives, under a folder per machine")
include(GNUInstallDirs)
set(VESKNS_LIBDIR ${CMAKE_INSTALL_LIBDIR}/${VESKNS_MACHINE})
if(VESKNS_BUILD_NAME)
  string(APPEND VESKNS_LIBDIR /${VESKNS_BUILD_NAME})
endif()

# The build the manual's figures and the documents describe: the default
# ARM build.
if(VESKNS_ARM AND NOT VESKNS_BUILD_NAME)
  set(VESKNS_SHIPPED ON)
else()
  set(VESKNS_SHIPPED OFF)
endif()
