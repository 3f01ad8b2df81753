#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# Installs one build into a scratch prefix and builds the C consumer
# against the installed tree alone, through CMake and through pkg-config;
# runs it here (host) or under qemu-arm (ARM). A project for any other
# machine must not find the package.
# usage: check-consumer.sh host|arm SOURCE_DIR BUILD_DIR MACHINE REPORT_LINE
#        (compilers from CC and CXX, the ARM core from QEMU_CPU)
set -uo pipefail
kind=$1 src=$2 build=$3 machine=$4 line=$5
: "${CC:=cc}" "${CXX:=c++}" "${QEMU_CPU:=arm926}"
tmp=$(mktemp -d) && trap 'rm -rf "$tmp"' EXIT
root=$tmp/root prefix=$tmp/root/usr
status=0
fail() { echo "FAIL: $*"; status=1; }
pass() { echo "ok: $*"; }

DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
	{ cat "$tmp/install.log"; exit 1; }

(cd "$root" && find . -type f -o -type l | sort) >"$tmp/files"
sort >"$tmp/want" <<-LIST
	./usr/include/veskns.h
	./usr/lib/$machine/libveskns.a
	./usr/lib/$machine/pkgconfig/veskns.pc
	./usr/lib/cmake/veskns/veskns-$kind-machine.cmake
	./usr/lib/cmake/veskns/veskns-$kind-noconfig.cmake
	./usr/lib/cmake/veskns/veskns-$kind.cmake
	./usr/lib/cmake/veskns/vesknsConfig.cmake
	./usr/lib/cmake/veskns/vesknsConfigVersion.cmake
	./usr/share/man/man9/veskns_strcat.9
LIST
diff "$tmp/want" "$tmp/files" >"$tmp/diff" && pass "installed tree holds only the header, archive, package files and manual" ||
	fail "installed files differ from the expected list:"$'\n'"$(cat "$tmp/diff")"
cmp -s "$build/libveskns.a" "$prefix/lib/$machine/libveskns.a" &&
	pass "installed archive is the built one" || fail "the installed archive differs from its build"

clean=1
for c in "$CC -x c -std=c89" "$CC -x c -std=c11" "$CXX -x c++ -std=c++98" "$CXX -x c++ -std=c++20"; do
	echo '#include <veskns.h>' | $c -fsyntax-only -Wall -Wextra -Werror -pedantic \
		-I"$prefix/include" - 2>"$tmp/hdr.log" || { clean=0; fail "header under $c: $(cat "$tmp/hdr.log")"; }
done
[ $clean = 1 ] && pass "header compiles cleanly as C89, C11, C++98 and C++20 (-Wall -Wextra -Werror -pedantic)"
# The handler is declared printf-like, so a kernel's own calls are checked.
if printf '#include <veskns.h>\nvoid f(void) { veskns_kern_assert("%%d", "text"); }\n' |
	$CC -x c -fsyntax-only -Werror=format -I"$prefix/include" - 2>/dev/null; then
	fail "a handler call whose values do not match its format passes unremarked"
else
	pass "the handler's format is checked against its values"
fi

cat >"$tmp/expected" <<-OUT
	kernel strings
	kernel assertion "append != ((void *)0)" failed: file "common/lib/libc/string/strcat.cpp", line $line 
	kernel strings
OUT

toolchain=() mixed=() run=()
if [ "$kind" = arm ]; then
	toolchain=(-DCMAKE_TOOLCHAIN_FILE="$src/cmake/arm-linux-gnueabi.cmake")
	# The consumer is EABI code like the target's C library; the archive
	# is the shipped one, in the older convention, so the link allows it.
	mixed=(-static -Wl,--no-warn-mismatch)
	run=(qemu-arm -cpu "$QEMU_CPU")
fi
runs() { # what, program
	if "${run[@]}" "$2" >"$tmp/out" 2>&1 && diff -u "$tmp/expected" "$tmp/out" >"$tmp/diff"; then
		pass "$1 prints the appended text and the report"
	else
		fail "$1:"$'\n'"$(cat "$tmp/diff" "$tmp/out" 2>/dev/null | head -20)"
	fi
}
configure() { # dir, cmake args...
	local dir=$1; shift
	cmake -S "$src/tests/consumer" -B "$dir" -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$tmp/cmake.log" 2>&1
}

if configure "$tmp/cmake" "${toolchain[@]}" -DCMAKE_EXE_LINKER_FLAGS="${mixed[*]}" &&
	cmake --build "$tmp/cmake" >>"$tmp/cmake.log" 2>&1; then
	runs "$kind consumer, CMake" "$tmp/cmake/consumer"
else
	fail "CMake consumer:"$'\n'"$(tail -20 "$tmp/cmake.log")"
fi
if $CC -std=c99 -Wall -Wextra -Werror -pedantic "$src/tests/consumer/consumer.c" -o "$tmp/pc" \
	$(PKG_CONFIG_LIBDIR=$prefix/lib/$machine/pkgconfig pkg-config --cflags --libs veskns) \
	"${mixed[@]}" 2>"$tmp/cc.log"; then
	runs "$kind consumer, pkg-config" "$tmp/pc"
else
	fail "pkg-config consumer:"$'\n'"$(cat "$tmp/cc.log")"
fi

# Projects for the machines this archive is not for.
if [ "$kind" = host ]; then
	others=("ARM:-DCMAKE_TOOLCHAIN_FILE=$src/cmake/arm-linux-gnueabi.cmake"
		"aarch64:-DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64")
else
	others=("host:")
fi
for other in "${others[@]}"; do
	read -ra args <<<"${other#*:}"
	if configure "$tmp/other" "${args[@]}"; then
		fail "a project for ${other%%:*} found the $kind archive"
	elif grep -q "no veskns archive installed for" "$tmp/cmake.log"; then
		pass "a project for ${other%%:*} is told the package is not found"
	else
		fail "a project for ${other%%:*}: $(tail -5 "$tmp/cmake.log")"
	fi
	rm -rf "$tmp/other"
done
exit $status
