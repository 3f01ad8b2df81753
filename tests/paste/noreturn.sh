#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# A kernel may declare its handler as never returning with
# VESKNS_KERN_ASSERT_NORETURN; put on every target, as a kernel that holds
# the library in its tree may, it leaves the routine's code and data as
# they ship, and the proof reads the handler's declaration as it was; a
# C++ definition marked [[noreturn]] compiles with it, and only with it.
# usage: noreturn.sh SOURCE_DIR ARCHIVE [cmake configure args...]
. "$(dirname "$0")/../lib/lib.sh"
src=$1 archive=$2
shift 2
macro=VESKNS_KERN_ASSERT_NORETURN
copy=$tmp/tree
copy_tree "$src" "$copy" || exit 1
cmake -S "$copy" -B "$copy/out" -DVESKNS_TESTS=OFF -DCMAKE_CXX_FLAGS=-D$macro "$@" >"$tmp/log" 2>&1 &&
	cmake --build "$copy/out" --target veskns -v >>"$tmp/log" 2>&1 || { cat "$tmp/log"; exit 1; }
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
sections "$(realpath "$archive")" shipped >"$tmp/shipped" && sections "$copy/out/libveskns.a" macro >"$tmp/macro" ||
	fail "cannot read the archives' sections"
if [ ! -s "$tmp/shipped" ]; then fail "no code or read-only data in $archive"
elif cmp -s "$tmp/shipped" "$tmp/macro"; then
	pass "with -D$macro on the library's build, its code and read-only data are the shipped bytes ($(cut -d' ' -f1 "$tmp/shipped" | tr '\n' ' '))"
else
	fail "-D$macro changes the archive's code or read-only data:"$'\n'"$(diff "$tmp/shipped" "$tmp/macro" | cut -c1-120)"
fi
# A C++ handler marked [[noreturn]], at namespace scope: compiles with the
# macro before the header, and without it is refused.
printf '%s\n' '#include <veskns.h>' '[[noreturn]] void veskns_kern_assert(const char *, ...)' '{' '	for (;;)' '		;' '}' \
	>"$tmp/handler.cpp"
if "${CXX:-c++}" -std=c++11 -Wall -Wextra -Werror -fsyntax-only -D$macro -I"$src/sys/lib/libkern/include" \
	"$tmp/handler.cpp" >"$tmp/cxx.log" 2>&1; then
	pass "with $macro, a [[noreturn]] handler compiles in C++"
else fail "with $macro, a [[noreturn]] handler does not compile in C++:"$'\n'"$(cat "$tmp/cxx.log")"; fi
"${CXX:-c++}" -std=c++11 -fsyntax-only -I"$src/sys/lib/libkern/include" "$tmp/handler.cpp" >/dev/null 2>&1 &&
	fail "without $macro, a [[noreturn]] handler compiles: the macro proves nothing" ||
	pass "without $macro, a [[noreturn]] handler is refused"

# The proof reads the routine's source as C (tests/lib/prove.sh): the
# handler's declaration it sees is the default, whatever the kernel defines.
if "${CC:-cc}" -E -x c -D$macro -I"$src/sys/lib/libkern" -I"$src/sys/lib/libkern/include" \
	"$src/common/lib/libc/string/strcat.cpp" >"$tmp/read.c"; then
	grep -q 'veskns_kern_assert' "$tmp/read.c" || fail "the routine's source, read as C, declares no handler"
	grep -q 'noreturn' "$tmp/read.c" && fail "with -D$macro the proof would read a handler that never returns" ||
		pass "with -D$macro the proof reads a handler that may return"
else fail "the routine's source does not preprocess as C"; fi
exit $status
