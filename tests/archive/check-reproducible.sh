#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Builds the archive again from a copy of the sources in another folder and
# compares the bytes; neither build may name the folders or the machine.
# usage: check-reproducible.sh SOURCE_DIR ARCHIVE [cmake configure args...]
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1 archive=$2
shift 2
copy=$tmp/another/place/to/build
copy_tree "$src" "$copy" || exit 1
{ cmake -S "$copy" -B "$copy/out" -DVESKNS_TESTS=OFF "$@" >"$tmp/log" 2>&1 &&
	cmake --build "$copy/out" --target veskns >>"$tmp/log" 2>&1; } || { cat "$tmp/log"; exit 1; }
if cmp "$archive" "$copy/out/libveskns.a"; then
	pass "built in $copy, the archive is byte-identical"
else
	fail "the archive built in $copy differs from $archive"
fi
for name in "$src" "$copy" "$(dirname "$archive")" "$(hostname)"; do
	[ ${#name} -ge 4 ] || continue
	if grep -qaF -- "$name" "$archive" "$copy/out/libveskns.a"; then
		fail "an archive names '$name'"
	fi
done
[ $status = 0 ] && pass "no archive names a folder of the build or the machine"
exit $status
