#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The installed header as callers compile it: clean in C and C++ of every
# age, and the handler declared printf-like, so a kernel's own calls of it
# are checked. usage: check-header.sh INCLUDE_DIR   (compilers from CC and
# CXX, which the test sets to the build's)
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
inc=$1
clean=1
for c in "$CC -x c -std=c89" "$CC -x c -std=c11" "$CXX -x c++ -std=c++98" "$CXX -x c++ -std=c++20"; do
	echo '#include <veskns.h>' | $c -fsyntax-only -Wall -Wextra -Werror -pedantic -I"$inc" - 2>"$tmp/hdr.log" ||
		{ clean=0; fail "header under $c: $(cat "$tmp/hdr.log")"; }
done
[ $clean = 1 ] && pass "the header compiles cleanly as C89, C11, C++98 and C++20 (-Wall -Wextra -Werror -pedantic)"
if printf '#include <veskns.h>\nvoid f(void) { veskns_kern_assert("%%d", "text"); }\n' |
	$CC -x c -fsyntax-only -Werror=format -I"$inc" - 2>/dev/null; then
	fail "a handler call whose values do not match its format passes unremarked"
else
	pass "the handler's format is checked against its values"
fi
exit $status
