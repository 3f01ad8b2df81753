#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Debugging a kernel from its own folder, as doc/kernels.md says: gdb finds
# the routine's source once given the library's folder, and not before.
# usage: check-debug.sh SOURCE_DIR IMAGE
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1 image=$2
cd "$tmp" || exit 1
list() { gdb-multiarch -batch "$@" -ex 'list veskns_strcat' "$image" 2>&1; }
definition='char \*veskns_strcat\(char \*t, const char \*append\)'
list | grep -qE "$definition" && fail "gdb found the source with no directory line: the check proves nothing"
if list -ex "directory $src" | grep -qE "$definition"; then
	pass "gdb lists veskns_strcat from its source, given the library's folder"
else
	fail "gdb does not find the routine's source with the directory line:"$'\n'"$(list -ex "directory $src")"
fi
exit $status
