#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# Installs one build into a scratch prefix and builds a caller against the
# installed tree alone, knowing nothing of this tree's toolchain file or
# flags. Host: the C consumer, through CMake and pkg-config, run here. ARM:
# a bare-metal kernel (tests/kernel/), linked with -nostdlib through the
# README's flags, through CMake with a plain cross toolchain and with the
# installed one, and through pkg-config, each booted on a board. A project
# for another machine must not find the package, nor an ARM project whose
# flags cannot link with the archive.
# usage: check-consumer.sh host SOURCE_DIR BUILD_DIR MACHINE REPORT_LINE
#        check-consumer.sh arm SOURCE_DIR BUILD_DIR MACHINE REPORT_LINE BOARD RAM_BASE KERNEL_ARCH
#        (compilers from CC and CXX, qemu-system-arm from QEMU_SYSTEM_ARM)
set -uo pipefail
kind=$1 src=$2 build=$3 machine=$4 line=$5 board=${6:-} ram=${7:-} arch=${8:-}
: "${CC:=cc}" "${CXX:=c++}" "${QEMU_SYSTEM_ARM:=qemu-system-arm}"
tmp=$(mktemp -d) && trap 'rm -rf "$tmp"' EXIT
root=$tmp/root prefix=$tmp/root/usr
status=0
fail() { echo "FAIL: $*"; status=1; }
pass() { echo "ok: $*"; }

DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
	{ cat "$tmp/install.log"; exit 1; }

(cd "$root" && find . -type f -o -type l | sort) >"$tmp/files"
{
	cat <<-LIST
	./usr/include/veskns.h
	./usr/lib/$machine/libveskns.a
	./usr/lib/$machine/pkgconfig/veskns.pc
	./usr/lib/cmake/veskns/veskns-$kind-machine.cmake
	./usr/lib/cmake/veskns/veskns-$kind-noconfig.cmake
	./usr/lib/cmake/veskns/veskns-$kind.cmake
	./usr/lib/cmake/veskns/vesknsArmRank.cmake
	./usr/lib/cmake/veskns/vesknsConfig.cmake
	./usr/lib/cmake/veskns/vesknsConfigVersion.cmake
	./usr/share/man/man9/veskns_strcat.9
	LIST
	[ "$kind" = arm ] && echo ./usr/lib/cmake/veskns/arm-apcs-gnu.cmake
} | sort >"$tmp/want"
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

# runs WHAT PROGRAM...: what it prints is the expected text.
runs() {
	local what=$1; shift
	if "$@" >"$tmp/out" 2>&1 && diff -u "$tmp/expected" "$tmp/out" >"$tmp/diff"; then
		pass "$what prints the appended text and the report"
	else
		fail "$what:"$'\n'"$(cat "$tmp/diff" "$tmp/out" 2>/dev/null | head -20)"
	fi
}
boots() { # what, image
	QEMU_AUDIO_DRV=none runs "$1, booted on $board," timeout 10 "$QEMU_SYSTEM_ARM" -M "$board" -display none -monitor none \
		-serial none -semihosting -kernel "$2"
}
configure() { # dir, project, cmake args...
	local dir=$1 project=$2; shift 2
	cmake -S "$project" -B "$dir" "$@" >"$tmp/cmake.log" 2>&1
}
built() { # what, log: a build that failed says why
	fail "$1:"$'\n'"$(tail -20 "$2")"
}
pc() { PKG_CONFIG_LIBDIR=$prefix/lib/$machine/pkgconfig pkg-config "$@" veskns; }
. "$(dirname "$0")/shown.sh"
# says WHAT TEXT LOG: what the README shows, beginning with TEXT, is what
# LOG says, blanks and line breaks aside.
says() {
	local text squeeze="tr -s ' \n' '  '"
	text=$(shown "$src/README.md" "$2" | eval "$squeeze" | sed 's/^ //; s/ $//')
	if [ -n "$text" ] && eval "$squeeze" <"$3" | grep -qF -- "$text"; then
		pass "the README shows what $1 prints"
	else
		fail "the README's text beginning '$2' is not what $1 prints"
	fi
}

if [ "$kind" = host ]; then
	if configure "$tmp/cmake" "$src/tests/consumer" -DCMAKE_PREFIX_PATH="$prefix" &&
		cmake --build "$tmp/cmake" >>"$tmp/cmake.log" 2>&1; then
		runs "host consumer, CMake" "$tmp/cmake/consumer"
		diff -u <(shown "$src/README.md" "kernel strings") "$tmp/out" >"$tmp/diff" &&
			pass "the README shows what the consumer prints" ||
			fail "the README's consumer output differs from what it prints:"$'\n'"$(cat "$tmp/diff")"
	else built "CMake consumer" "$tmp/cmake.log"; fi
	if $CC -std=c99 -Wall -Wextra -Werror -pedantic "$src/tests/consumer/consumer.c" -o "$tmp/pc" \
		$(pc --cflags --libs) 2>"$tmp/cc.log"; then
		runs "host consumer, pkg-config" "$tmp/pc"
	else built "pkg-config consumer" "$tmp/cc.log"; fi
else
	# The kernel's own flags: its level, freestanding, its link script.
	k=$src/tests/kernel
	own=($arch -ffreestanding -Wall -Wextra -Werror -nostdlib -Wl,--no-warn-rwx-segments
		-T "$k/kernel.ld" -Wl,--defsym=RAM_BASE=$ram)
	# The README's lines for a kernel's Makefile, with this prefix.
	readme() { makefile "$src/README.md" "$1" | sed "s|\$(PREFIX)|$prefix|g"; }
	cflags=$(readme CFLAGS) libs=$(readme LIBS)
	[ -n "$cflags" ] && [ -n "$libs" ] || fail "the README gives no CFLAGS += and LIBS += lines"
	# An archive built to interwork takes -mthumb-interwork in their place.
	interwork=0
	[[ " $arch " = *" -mthumb-interwork "* ]] && interwork=1 &&
		cflags=$(sed 's/-marm //; s/-mno-thumb-interwork/-mthumb-interwork/' <<<"$cflags")
	if $CC "${own[@]}" $cflags "$k/start.S" "$k/kernel.c" $libs -o "$tmp/make-kernel" >"$tmp/cc.log" 2>&1 &&
		! grep -q . "$tmp/cc.log"; then
		boots "kernel linked with the README's Makefile flags" "$tmp/make-kernel"
	else built "kernel with the README's flags ($cflags$libs), at the first try and without a warning" "$tmp/cc.log"; fi
	if $CC "${own[@]}" $(pc --cflags) "$k/start.S" "$k/kernel.c" $(pc --libs) -o "$tmp/pc-kernel" \
		>"$tmp/cc.log" 2>&1 && ! grep -q . "$tmp/cc.log"; then
		boots "kernel linked through pkg-config" "$tmp/pc-kernel"
	else built "kernel through pkg-config" "$tmp/cc.log"; fi

	# A plain cross toolchain: compilers and system name only.
	printf 'set(CMAKE_SYSTEM_NAME Generic)\nset(CMAKE_C_COMPILER %s)\nset(CMAKE_ASM_COMPILER %s)\n' \
		"$CC" "$CC" >"$tmp/plain.cmake"
	kernel_cmake() { # what, dir, cmake args...
		local what=$1 dir=$2; shift 2
		if configure "$dir" "$k" -DKERNEL_ARCH="$arch" -DRAM_BASE="$ram" "$@" &&
			cmake --build "$dir" >>"$tmp/cmake.log" 2>&1; then
			boots "$what" "$dir/kernel"
		else built "$what" "$tmp/cmake.log"; fi
	}
	kernel_cmake "kernel through CMake, a plain toolchain" "$tmp/plain" \
		-DCMAKE_TOOLCHAIN_FILE="$tmp/plain.cmake" -DCMAKE_PREFIX_PATH="$prefix"
	kernel_cmake "kernel through CMake, the installed toolchain file alone" "$tmp/installed" \
		-DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/veskns/arm-apcs-gnu.cmake"

	# Flags that cannot link with the archive are named at configure time.
	for flags in "-mabi=aapcs-linux" $([ $interwork = 1 ] || echo -mthumb); do
		if configure "$tmp/eabi" "$k" -DCMAKE_TOOLCHAIN_FILE="$tmp/plain.cmake" \
			-DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="$flags"; then
			fail "a kernel project with CMAKE_C_FLAGS=$flags found the ARM archive"
		elif tr -s ' \n' '  ' <"$tmp/cmake.log" | grep -q "cannot link with the ARM veskns archive.*CMAKE_C_FLAGS has $flags: use -m"; then
			pass "a kernel project with CMAKE_C_FLAGS=$flags is told at configure time which flag to use"
			[ "$flags" = -mabi=aapcs-linux ] && says "such a project's configure step" "  this project's flags" "$tmp/cmake.log"
		else
			fail "a kernel project with CMAKE_C_FLAGS=$flags: $(tail -12 "$tmp/cmake.log")"
		fi
		rm -rf "$tmp/eabi"
	done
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
	if configure "$tmp/other" "$src/tests/consumer" -DCMAKE_PREFIX_PATH="$prefix" "${args[@]}"; then
		fail "a project for ${other%%:*} found the $kind archive"
	elif grep -q "no veskns archive installed for" "$tmp/cmake.log"; then
		pass "a project for ${other%%:*} is told the package is not found"
		[ "${other%%:*}" = aarch64 ] && says "a project for aarch64" "  no veskns archive" "$tmp/cmake.log"
	else
		fail "a project for ${other%%:*}: $(tail -5 "$tmp/cmake.log")"
	fi
	rm -rf "$tmp/other"
done
exit $status
