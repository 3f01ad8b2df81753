#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The licence lint (tests/docs/check-licences.sh) holds the tree's own
# files alone, a tarball's and a clone's, not what a package build, quilt,
# a build, make dist and make deb put beside them; a file of the tree's
# own without a licence fails it.
# usage: licences.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1
check=$src/tests/docs/check-licences.sh
copy_tree "$src" "$copy" || exit 1
# licensed TREE pass|fail WHAT: the lint of TREE passes, or fails, as WHAT says.
licensed() {
	local got=fail said=fails
	if "$check" "$1" >"$tmp/lint.log" 2>&1; then got=pass said=passes; fi
	if [ "$got" = "$2" ]; then pass "$3"; else fail "$3: $said"; cat "$tmp/lint.log"; fi
}
# What a package build, quilt, a build, make dist and make deb put beside
# the tree's files; in a clone also a merge's leftover, which git does
# not track.
beside() {
	mkdir -p "$copy/debian" "$copy/.pc/fix" "$copy/build" && echo 'dh $@' >"$copy/debian/rules" &&
		echo packed >"$copy/veskns-0.tar.gz" && echo packaged >"$copy/libveskns-dev_0_all.deb" &&
		echo patched >"$copy/.pc/fix/README.md" && echo built >"$copy/build/log" &&
		printf 'Signature: 8a477f597d28d172789f06886806bc55\n' >"$copy/build/CACHEDIR.TAG" &&
		{ [ ! -e "$copy/.git" ] || echo merged >"$copy/README.md.orig"; }
}
beside
licensed "$copy" pass "a tarball's files beside debian/, .pc/, a build folder and make's outputs: linted alone"
echo 'no licence' >"$copy/doc/notes.txt"
licensed "$copy" fail "a tarball's own file without a licence fails"
command -v git >/dev/null || { echo "not run: git is not installed, so a clone's files are not tried"; exit $status; }
rm -r "$copy/doc/notes.txt" "$copy/debian" "$copy/.pc" "$copy/build" "$copy/veskns-0.tar.gz" "$copy/libveskns-dev_0_all.deb"
git -C "$copy" init -q && git -C "$copy" add -A || exit 1
beside
licensed "$copy" pass "a clone's files beside debian/, .pc/, a build folder and an untracked file: linted alone"
echo 'no licence' >"$copy/doc/notes.txt" && git -C "$copy" add doc/notes.txt
licensed "$copy" fail "a clone's own file without a licence fails"
exit $status
