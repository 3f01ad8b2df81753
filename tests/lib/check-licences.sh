#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Every file of the tree says its licence the SPDX way: reuse lint on the
# tree's own files alone, whatever lies beside them: in a clone the files
# git tracks; unpacked from a release tarball, its files less what a
# package build adds (debian/, quilt's .pc/) and build folders.
# usage: check-licences.sh SOURCE_DIR
. "$(dirname "$0")/lib.sh"
src=$1
if [ -e "$src/.git" ]; then
	# A file deleted but not yet committed is no longer the tree's.
	git -c safe.directory="$src" -C "$src" ls-files -z >"$tmp/listed" || exit 1
	while IFS= read -r -d '' f; do
		if [ -e "$src/$f" ]; then printf '%s\0' "$f"; fi
	done <"$tmp/listed" >"$tmp/files"
	mkdir "$tmp/tree" && tar -C "$src" --null --no-recursion -T "$tmp/files" --mode=u+w -cf - |
		tar -C "$tmp/tree" -xf - || exit 1
else
	copy_tree "$src" "$tmp/tree" && rm -rf "$tmp/tree/debian" "$tmp/tree/.pc" || exit 1
fi
if reuse --root "$tmp/tree" lint >"$tmp/lint.log" 2>&1; then
	pass "reuse lint: every file of the tree has its copyright and licence"
else
	fail "reuse lint:"$'\n'"$(cat "$tmp/lint.log")"
fi
exit $status
