# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# What no build of the library takes from a user's environment: flags, a
# build type, a toolchain file, and the packages of another prefix or
# sysroot. The Makefile includes this, and tests/lib/lib.sh unsets each
# name with the tests' own, so that the archives are the same bytes
# whatever the shell exports. One name a line. Below them, make's own
# lists, a line each, which the Makefile and the scripts read by name.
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
# Make's own variables, which reach what it runs as arguments alone: a
# test's make, in a copy of the tree, must not take the build folder or
# level that make check was given. The Makefile unexports them, and
# keeps them from MAKEFLAGS; tests/make/jobs.sh looks for them there.
VESKNS_MAKE_OWN = BUILD ARM_FLAGS QEMU_CPU JOBS CTEST_ARGS TREES VERBOSE
# What a make hands the makes it runs, its options, level and command
# line: a test (tests/lib/lib.sh) and a package build (tools/deb.sh) run
# their makes as makes of their own, without them.
VESKNS_MAKE_STATE = MAKEFLAGS MFLAGS GNUMAKEFLAGS MAKELEVEL MAKEOVERRIDES
