#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make with a packager's flags and a toolchain file exported gives BUILD's
# archives, byte for byte; QEMU_CPU reaches the ARM tree; plain make builds
# the library alone and keeps a tree's tests; make clean.
# usage: build.sh SOURCE_DIR BUILD [ARM_FLAGS]
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1 built=$2 flags=${3:-}
copy_tree "$src" "$copy" || exit 1
# dpkg-buildflags' on Debian 12, a build type, and a toolchain file
# for ARM: none reaches the archives.
f='-g -O2 -ffile-prefix-map=/build=. -fstack-protector-strong -Wformat -Werror=format-security'
passes "make with a packager's flags and CMAKE_TOOLCHAIN_FILE exported" make.log env CFLAGS="$f" CXXFLAGS="$f" \
	CPPFLAGS='-Wdate-time -D_FORTIFY_SOURCE=2' LDFLAGS=-Wl,-z,relro ASFLAGS=-g ASMFLAGS=-g LDLIBS=-lm \
	CMAKE_BUILD_TYPE=Release CMAKE_TOOLCHAIN_FILE="$src/cmake/arm-build.toolchain.cmake" make ARM_FLAGS="$flags"
for kind in host arm; do
	if cmp -s "$built/$kind/libveskns.a" "$copy/build/$kind/libveskns.a"; then
		pass "the $kind archive is this build's, byte for byte"
	else fail "the $kind archive differs from $built/$kind/libveskns.a: the environment reached it"; fi
done
# QEMU_CPU reaches the ARM tree, and a make without it gives back
# CMake's default.
core() { cmake -N -L "$copy/build/arm" | sed -n 's/^VESKNS_QEMU_CPU:STRING=//p'; }
default_core=$(core)
if run_in "$copy" core.log make QEMU_CPU=veskns-core && [ "$(core)" = veskns-core ] &&
	run_in "$copy" core.log make && [ "$(core)" = "$default_core" ] && [ -n "$default_core" ]; then
	pass "make QEMU_CPU=... reaches the ARM tree, and make without it gives back the default"
else fail "make QEMU_CPU=...: the ARM tree's core is '$(core)', after '$default_core'"; said core.log make; fi
# tests KIND: the number of tests of that tree.
tests() { ctest --test-dir "$copy/build/$1" -N | sed -n 's/^Total Tests: //p'; }
if [ "$(tests host)" = 0 ] && [ "$(tests arm)" = 0 ]; then pass "plain make builds the library alone"
else fail "plain make builds tests: $(tests host) in the host tree, $(tests arm) in the ARM tree"; fi
# A tree with its tests keeps them through make (whose builds a cmake
# on PATH passes over here, to keep this short).
{ mkdir -p "$tmp/bin" && printf '#!/bin/sh\ncase " $* " in *" --build "*) exit 0 ;; esac\nexec %s "$@"\n' \
	"$(command -v cmake)" >"$tmp/bin/cmake" && chmod +x "$tmp/bin/cmake" &&
	run_in "$copy" preset.log cmake --preset host -B build/host &&
	run_in "$copy" kept.log env PATH="$tmp/bin:$PATH" make; } || { fail "make in a tree with its tests"; said kept.log make; }
if grep -qx 'VESKNS_TESTS:BOOL=ON' "$copy/build/host/CMakeCache.txt"; then pass "make keeps a tree's tests"
else fail "make dropped the host tree's tests"; fi
passes "make clean" clean.log make clean
if [ ! -e "$copy/build" ]; then pass "make clean leaves no build folder"; else fail "make clean leaves $copy/build"; fi
exit $status
