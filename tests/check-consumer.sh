#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Installs both builds into a scratch prefix and builds the C consumer
# against the installed tree alone, through CMake and through pkg-config,
# for the host (run here) and for ARM (run under qemu-arm).
# usage: check-consumer.sh SOURCE_DIR HOST_BUILD ARM_BUILD QEMU_CPU
set -uo pipefail
src=$1 host=$2 arm=$3 cpu=$4
tmp=$(mktemp -d) && trap 'rm -rf "$tmp"' EXIT
root=$tmp/root prefix=$tmp/root/usr
status=0
fail() { echo "FAIL: $*"; status=1; }
pass() { echo "ok: $*"; }

for b in "$host" "$arm"; do
	DESTDIR=$root cmake --install "$b" --prefix /usr >"$tmp/install.log" 2>&1 ||
		{ cat "$tmp/install.log"; exit 1; }
done

triplet=$(gcc -print-multiarch)
(cd "$root" && find . -type f -o -type l | sort) >"$tmp/files"
sort >"$tmp/want" <<-LIST
	./usr/include/veskns.h
	./usr/lib/$triplet/libveskns.a
	./usr/lib/$triplet/pkgconfig/veskns.pc
	./usr/lib/arm-apcs-gnu/libveskns.a
	./usr/lib/arm-apcs-gnu/pkgconfig/veskns.pc
	./usr/lib/cmake/veskns/veskns-arm-noconfig.cmake
	./usr/lib/cmake/veskns/veskns-arm.cmake
	./usr/lib/cmake/veskns/veskns-host-noconfig.cmake
	./usr/lib/cmake/veskns/veskns-host.cmake
	./usr/lib/cmake/veskns/vesknsConfig.cmake
	./usr/lib/cmake/veskns/vesknsConfigVersion.cmake
	./usr/share/man/man9/veskns_strcat.9
LIST
diff "$tmp/want" "$tmp/files" >"$tmp/diff" && pass "installed tree holds only the header, archives, package files and manual" ||
	fail "installed files differ from the expected list:"$'\n'"$(cat "$tmp/diff")"
cmp -s "$arm/libveskns.a" "$prefix/lib/arm-apcs-gnu/libveskns.a" &&
	cmp -s "$host/libveskns.a" "$prefix/lib/$triplet/libveskns.a" &&
	pass "installed archives are the built ones" || fail "an installed archive differs from its build"

clean=1
for c in "gcc -x c -std=c89" "gcc -x c -std=c11" "g++ -x c++ -std=c++98" "g++ -x c++ -std=c++20" \
	"arm-linux-gnueabi-gcc -x c -std=c99" "arm-linux-gnueabi-g++ -x c++ -std=c++20"; do
	echo '#include <veskns.h>' | $c -fsyntax-only -Wall -Wextra -Werror -pedantic \
		-I"$prefix/include" - 2>"$tmp/hdr.log" || { clean=0; fail "header under $c: $(cat "$tmp/hdr.log")"; }
done
[ $clean = 1 ] && pass "header compiles cleanly as C and C++ (-Wall -Wextra -Werror -pedantic)"

line=$(grep -n 'KASSERT(append ' "$src/common/lib/libc/string/strcat.cpp" | cut -d: -f1)
cat >"$tmp/expected" <<-OUT
	kernel strings
	kernel assertion "append != ((void *)0)" failed: file "common/lib/libc/string/strcat.cpp", line $line 
	kernel strings
OUT

# The ARM consumer is EABI code like the target's C library; the archive is
# the shipped one, in the older convention, so the link allows the mismatch.
mixed="-static -Wl,--no-warn-mismatch"
run() { # what, command...
	local what=$1; shift
	if "$@" >"$tmp/out" 2>&1 && diff -u "$tmp/expected" "$tmp/out" >"$tmp/diff"; then
		pass "$what prints the appended text and the report"
	else
		fail "$what:"$'\n'"$(cat "$tmp/diff" "$tmp/out" 2>/dev/null | head -20)"
	fi
}
build_cmake() { # dir, cmake args...
	local dir=$1; shift
	cmake -S "$src/tests/consumer" -B "$dir" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$tmp/cmake.log" 2>&1 &&
		cmake --build "$dir" >>"$tmp/cmake.log" 2>&1 || { fail "CMake consumer in $dir:"$'\n'"$(tail -20 "$tmp/cmake.log")"; return 1; }
}
build_pc() { # out, compiler, pkg-config dir, extra...
	local out=$1 cc=$2 pcdir=$3; shift 3
	$cc -std=c99 -Wall -Wextra -Werror -pedantic "$src/tests/consumer/consumer.c" -o "$out" \
		$(PKG_CONFIG_LIBDIR=$pcdir pkg-config --cflags --libs veskns) "$@" 2>"$tmp/cc.log" ||
		{ fail "pkg-config consumer $out:"$'\n'"$(cat "$tmp/cc.log")"; return 1; }
}

build_cmake "$tmp/host-cmake" && run "host consumer, CMake" "$tmp/host-cmake/consumer"
build_pc "$tmp/host-pc" gcc "$prefix/lib/$triplet/pkgconfig" && run "host consumer, pkg-config" "$tmp/host-pc"
build_cmake "$tmp/arm-cmake" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/arm-linux-gnueabi.cmake" \
	-DCMAKE_EXE_LINKER_FLAGS="$mixed" &&
	run "ARM consumer, CMake" qemu-arm -cpu "$cpu" "$tmp/arm-cmake/consumer"
build_pc "$tmp/arm-pc" arm-linux-gnueabi-gcc "$prefix/lib/arm-apcs-gnu/pkgconfig" $mixed &&
	run "ARM consumer, pkg-config" qemu-arm -cpu "$cpu" "$tmp/arm-pc"
exit $status
