#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Every file of the tree says its licence the SPDX way: reuse lint on the
# tree's own files, however the tree was obtained (a clone or a release
# tarball), never on a build folder.
# usage: check-licences.sh SOURCE_DIR
. "$(dirname "$0")/lib.sh"
src=$1
copy_tree "$src" "$tmp/tree" || exit 1
if reuse --root "$tmp/tree" lint >"$tmp/lint.log" 2>&1; then
	pass "reuse lint: every file of the tree has its copyright and licence"
else
	fail "reuse lint:"$'\n'"$(cat "$tmp/lint.log")"
fi
exit $status
