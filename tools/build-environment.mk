# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# What no build of the library takes from a user's environment: flags, a
# build type, a toolchain file, and the packages of another prefix or
# sysroot. The Makefile includes this, and tests/lib/lib.sh unsets each
# name with the tests' own, so that the archives are the same bytes
# whatever the shell exports. One name a line.
unexport CFLAGS
unexport CXXFLAGS
unexport CPPFLAGS
unexport LDFLAGS
unexport ASFLAGS
unexport ASMFLAGS
unexport LDLIBS
unexport CMAKE_BUILD_TYPE
unexport CMAKE_TOOLCHAIN_FILE
unexport CMAKE_PREFIX_PATH
unexport PKG_CONFIG_PATH
unexport PKG_CONFIG_SYSROOT_DIR
# Colour forced by a user's shell, which wraps CMake's messages that make
# reads and the diagnostics that the tests read in escape codes.
unexport CLICOLOR_FORCE
unexport CMAKE_COLOR_DIAGNOSTICS
# CMake's generator: the trees are make's, whose makes the tests run.
unexport CMAKE_GENERATOR
