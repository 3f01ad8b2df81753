#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# A kernel may declare its handler as never returning with
# VESKNS_KERN_ASSERT_NORETURN; put on every target, as a kernel that holds
# the library in its tree may, it leaves the routine's code and data as
# they ship, and the proof reads the handler's declaration as it was; the
# documents' panicking handlers compile with it under each ARM compiler,
# and the C++ one, marked [[noreturn]], only with it.
# usage: noreturn.sh SOURCE_DIR ARCHIVE [cmake configure args...]
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1 archive=$2
shift 2
macro=VESKNS_KERN_ASSERT_NORETURN
copy=$tmp/tree
copy_tree "$src" "$copy" || exit 1
{ cmake -S "$copy" -B "$copy/out" -DVESKNS_TESTS=OFF -DCMAKE_CXX_FLAGS=-D$macro "$@" >"$tmp/log" 2>&1 &&
	cmake --build "$copy/out" --target veskns -v >>"$tmp/log" 2>&1; } || { cat "$tmp/log"; exit 1; }
grep -q -- "-D$macro .*strcat.cpp" "$tmp/log" || fail "the routine was not compiled with -D$macro: the check proves nothing"
# sections ARCHIVE: each code and read-only data section's name and bytes.
sections() {
	mkdir -p "$tmp/x-$2" && (cd "$tmp/x-$2" && "${AR:-ar}" x "$1") || return 1
	local o s
	for o in "$tmp/x-$2"/*.o; do
		for s in $("${READELF:-readelf}" -SW "$o" | sed -nE 's/^ *\[ *[0-9]+\] (\.text[^ ]*|\.rodata[^ ]*) .*/\1/p'); do
			echo "$s $("${OBJCOPY:-objcopy}" -O binary -j "$s" "$o" /dev/stdout | od -An -tx1 | tr -d ' \n')"
		done
	done
}
{ sections "$(realpath "$archive")" shipped >"$tmp/shipped" && sections "$copy/out/libveskns.a" macro >"$tmp/macro"; } ||
	fail "cannot read the archives' sections"
if [ ! -s "$tmp/shipped" ]; then fail "no code or read-only data in $archive"
elif cmp -s "$tmp/shipped" "$tmp/macro"; then
	pass "with -D$macro on the library's build, its code and read-only data are the shipped bytes ($(cut -d' ' -f1 "$tmp/shipped" | tr '\n' ' '))"
else
	fail "-D$macro changes the archive's code or read-only data:"$'\n'"$(diff "$tmp/shipped" "$tmp/macro" | cut -c1-120)"
fi
# doc/kernels.md's panicking handlers as pasted, beside the README's
# console.h, under each compiler a kernel may build them with and in each
# standard it may take, with the archive's flags: the C++ one, marked
# [[noreturn]] in a namespace, compiles with the macro its block defines;
# one marked so at the top scope, which g++ too holds to the first
# declaration, compiles with the macro and without it is refused for that
# mark alone. The C one compiles, and the declaration it gets never
# returns, as a caller's missing return shows, with the macro alone. A
# compiler not installed fails, naming Debian's package.
inc=$src/sys/lib/libkern/include
mkdir -p "$tmp/panic" && cd "$tmp/panic" || exit 1
code "$src/README.md" console >console.h
code "$src/doc/kernels.md" 'panic c++' >panic.cpp
code "$src/doc/kernels.md" 'panic c' >panic.c
for f in panic.cpp panic.c; do
	grep -qxF "#define $macro" $f || fail "doc/kernels.md's ${f%.*} handler does not define $macro: its check proves nothing"
done
# top.cpp: a [[noreturn]] handler at the top scope; unmarked.cpp, one
# that may return.
printf '%s\n' '#include <veskns.h>' '[[noreturn]] void veskns_kern_assert(const char *, ...)' '{' '	for (;;)' '		;' '}' \
	>top.cpp
sed 's/\[\[noreturn\]\] //' top.cpp >unmarked.cpp
# caller.c: a function that ends in the handler's call, with no return.
printf '%s\n' '#include <veskns.h>' 'int veskns_caller(void);' 'int veskns_caller(void)' '{' \
	'	veskns_kern_assert("%s", "stop");' '}' >caller.c
# with-FILE: FILE after the macro's definition.
for f in top.cpp caller.c; do { echo "#define $macro"; cat $f; } >with-$f; done
gnu="${ARM_DEFAULT_LEVEL:--march=armv4} -marm -mabi=apcs-gnu -mfloat-abi=soft -mno-thumb-interwork"
clang="-marm -mabi=apcs-gnu -mfloat-abi=soft"
# COMMAND|DEBIAN PACKAGE|STANDARDS
compilers=(
	"arm-linux-gnueabi-g++ $gnu|g++-arm-linux-gnueabi|c++11 c++14 c++17 c++20"
	"arm-none-eabi-g++ $gnu|gcc-arm-none-eabi|c++11 c++14 c++17 c++20"
	"clang++ --target=arm-none-eabi $clang|clang|c++11 c++14 c++17 c++20"
	"clang++ --target=armv4-none-eabi $clang|clang|c++11 c++14 c++17 c++20"
	"arm-linux-gnueabi-gcc $gnu|gcc-arm-linux-gnueabi|c89 c99 c11"
	"arm-none-eabi-gcc $gnu|gcc-arm-none-eabi|c89 c99 c11"
	"clang --target=arm-none-eabi $clang|clang|c89 c99 c11"
)
# compiles COMMAND STD FILE [HOW]: FILE compiles under COMMAND in STD
# without a warning, HOW checked syntax alone unless told (the flow that
# finds a missing return is the code's); what it said in cc.log.
compiles() {
	# shellcheck disable=SC2086 # the compiler and the flags, a word each
	$1 -std="$2" -Wall -Wextra -Werror -pedantic ${4:--fsyntax-only} -I"$inc" -I. "$3" >cc.log 2>&1
}
for entry in "${compilers[@]}"; do
	IFS='|' read -r command package stds <<<"$entry"
	# The test's configure found no GCC for ARM Linux (ARM_LINUX_GCC empty).
	if [[ $command == arm-linux-gnueabi-* ]] && [ -n "${ARM_LINUX_GCC+set}" ] && [ -z "$ARM_LINUX_GCC" ]; then
		echo "not run: ${command%% *} ($stds): this machine has no arm-linux-gnueabi-gcc"
		continue
	fi
	if ! command -v "${command%% *}" >/dev/null; then
		fail "${command%% *} is not installed: it is in Debian's $package (cmake/need-debian.sh installs it for make check)"
		continue
	fi
	held=1
	for std in $stds; do
		at="$command -std=$std"
		case $std in
		c++*)
			compiles "$command" "$std" panic.cpp ||
				{ held=0; fail "doc/kernels.md's C++ handler under $at:"$'\n'"$(cat cc.log)"; }
			compiles "$command" "$std" with-top.cpp ||
				{ held=0; fail "with $macro, a [[noreturn]] handler under $at:"$'\n'"$(cat cc.log)"; }
			compiles "$command" "$std" top.cpp &&
				{ held=0; fail "without $macro, a [[noreturn]] handler compiles under $at: the macro proves nothing"; }
			compiles "$command" "$std" unmarked.cpp ||
				{ held=0; fail "a handler that may return, without $macro, under $at:"$'\n'"$(cat cc.log)"; }
			;;
		*)
			compiles "$command" "$std" panic.c ||
				{ held=0; fail "doc/kernels.md's C handler under $at:"$'\n'"$(cat cc.log)"; }
			compiles "$command" "$std" with-caller.c "-S -o /dev/null" ||
				{ held=0; fail "with $macro, a caller that ends in the handler's call, under $at:"$'\n'"$(cat cc.log)"; }
			compiles "$command" "$std" caller.c "-S -o /dev/null" &&
				{ held=0; fail "without $macro, a caller that ends in the handler's call compiles under $at: nothing tells a handler that returns"; }
			;;
		esac
	done
	[ $held = 1 ] && case $stds in
		c++*) pass "$command ($stds): the C++ handler compiles, and one marked [[noreturn]] at the top scope with $macro alone" ;;
		*) pass "$command ($stds): the C handler compiles, and with $macro alone the handler never returns" ;;
		esac
done
cd "$tmp" || exit 1

# The proof reads the routine's source as C (tests/proof/prove.sh): the
# handler's declaration it sees is the default, whatever the kernel defines.
if "${CC:-cc}" -E -x c -D$macro -I"$src/sys/lib/libkern" -I"$src/sys/lib/libkern/include" \
	"$src/common/lib/libc/string/strcat.cpp" >"$tmp/read.c"; then
	grep -q 'veskns_kern_assert' "$tmp/read.c" || fail "the routine's source, read as C, declares no handler"
	if grep -q 'noreturn' "$tmp/read.c"; then fail "with -D$macro the proof would read a handler that never returns"
	else pass "with -D$macro the proof reads a handler that may return"; fi
else fail "the routine's source does not preprocess as C"; fi
exit $status
