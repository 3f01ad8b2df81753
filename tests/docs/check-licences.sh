#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Every file of the tree says its licence the SPDX way: reuse lint on the
# tree's own files alone, as make dist lists them, whatever lies beside
# them: in a clone the files git tracks; unpacked from a release tarball,
# its files less build folders, what .gitignore names (make dist's and make
# deb's outputs among them) and what a package build adds (debian/, quilt's
# .pc/).
# usage: check-licences.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1
sh "$src/tools/dist.sh" --list "$src" >"$tmp/listed" || { cat "$tmp/listed"; exit 1; }
[ -e "$src/.git" ] || { grep -vE '^(debian|\.pc)/' "$tmp/listed" >"$tmp/own" && mv "$tmp/own" "$tmp/listed"; }
mkdir "$tmp/tree" && tar -C "$src" --no-recursion --verbatim-files-from -T "$tmp/listed" --mode=u+w -cf - |
	tar -C "$tmp/tree" -xf - || exit 1
if reuse --root "$tmp/tree" lint >"$tmp/lint.log" 2>&1; then
	pass "reuse lint: every file of the tree has its copyright and licence"
else
	fail "reuse lint:"$'\n'"$(cat "$tmp/lint.log")"
fi
exit $status
