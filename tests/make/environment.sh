#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The tests' own scripts, run under make -j3 CC=gcc CXX=g++ (what make
# hands its recipes, with MAKEFLAGS naming CC and CXX) by a shell that
# exports, aimed wrong, what make, CMake and pkg-config read: a kernel's
# Makefile on doc/kernels.md's pkg-config lines (under POSIXLY_CORRECT, as
# the page's order must allow), the host CMake caller, and make install
# and uninstall (check-uninstall.sh). Nothing lands in that DESTDIR, and
# a test's environment (lib.sh's) keeps none of those variables.
# usage: environment.sh SOURCE_DIR PREFIX ALONE BUILD
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1 prefix=$2 alone=$3 build=$4 lib=$src/tests/lib install=$src/tests/install hostile=$tmp/hostile
# The host's pkg-config folder in PREFIX, which both trees installed.
for pc in "$prefix"/lib/*/pkgconfig; do [[ $pc == */arm-apcs-gnu/* ]] || break; done
# The kernel's Makefile builds with arm-linux-gnueabi-gcc, which the
# test's configure may have found none of (ARM_LINUX_GCC empty).
kernel="> README=$src/README.md $lib/caller.sh --clean $tmp/kernel --doc $src/doc/kernels.md \
  --lines $tmp/kernel/veskns.mk --block \"make lines\" --block \"make pkg-config\" --configured -- env POSIXLY_CORRECT=1 \
  make -s -C $tmp/kernel -f $src/tests/caller/kernel/Makefile VESKNS_LINES=veskns.mk VESKNS=$prefix"
if [ -n "${ARM_LINUX_GCC+set}" ] && [ -z "$ARM_LINUX_GCC" ]; then
	echo "not run: the kernel's Makefile under the hostile shell: this machine has no arm-linux-gnueabi-gcc"
	kernel=
fi
cat >"$tmp/probe.mk" <<EOF
.RECIPEPREFIX := >
all:
$kernel
> README=$src/README.md $lib/caller.sh --clean $tmp/cmake --configured -- \
  cmake --fresh -S $src/tests/caller/host -B $tmp/cmake -DCMAKE_PREFIX_PATH=$prefix
> $install/check-uninstall.sh $src $build
> bash -c '. $lib/lib.sh && env' >$tmp/env
EOF
# What the shell exports.
exported=(DESTDIR="$hostile" PREFIX=/hostile prefix=/hostile libdir=/hostile/lib includedir=/hostile/include
	mandir=/hostile/man CMAKE_INSTALL_PREFIX="$hostile" CMAKE_PREFIX_PATH="$alone" veskns_ROOT="$alone"
	VESKNS_ROOT="$alone" VESKNS_BUILD=armv5te-interwork CMAKE_TOOLCHAIN_FILE="$src/cmake/arm-build.toolchain.cmake"
	PKG_CONFIG_PATH="$pc" PKG_CONFIG_SYSROOT_DIR="$hostile" POSIXLY_CORRECT=1 MAKEFLAGS=-k
	CLICOLOR_FORCE=1 CMAKE_COLOR_DIAGNOSTICS=ON CMAKE_GENERATOR=Ninja)
if env "${exported[@]}" make -s -f "$tmp/probe.mk" -j3 CC=gcc CXX=g++ >"$tmp/probe.log" 2>&1
then cat "$tmp/probe.log"; pass "the tests pass under make -j3 CC=gcc CXX=g++ and a hostile shell"
else fail "a test fails under make -j3 CC=gcc CXX=g++ and a hostile shell:"; sed 's/^/  | /' "$tmp/probe.log"; fi
if [ ! -e "$hostile" ]; then pass "nothing lands in the shell's DESTDIR"; else fail "files land in the shell's DESTDIR: $(find "$hostile" | head -3)"; fi
# And a test's own environment holds none of them.
for var in "${exported[@]%%=*}"; do
	grep -q "^$var=" "$tmp/env" && fail "a test's environment keeps the shell's $var"
done
[ $status = 0 ] && pass "a test's environment keeps none of what the shell exported"
exit $status
