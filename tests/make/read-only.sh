#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# A tree that cannot be written (its files' modes read-only, the tree
# mounted read-only), with the build folder elsewhere: make, make again,
# make install and make uninstall pass, and the build folder's files are
# its own to write, not read-only as the tree's. Writing into the tree
# is refused: make's default build folder there is.
# usage: read-only.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
own_mounts "$0" "$@"
src=$1 copy=$tmp/veskns build=$tmp/build
{ copy_tree "$src" "$copy" && chmod -R a-w "$copy" && read_only "$copy"; } || { fail "cannot make a read-only tree"; exit 1; }
# passes WHAT LOG COMMAND...
passes() {
	local what=$1 log=$2
	shift 2
	if (cd "$copy" && "$@") >"$tmp/$log" 2>&1; then pass "$what: passes"; else fail "$what: fails:"; sed 's/^/  | /' "$tmp/$log"; fi
}
passes "make BUILD=$build" make.log make BUILD="$build"
passes "make BUILD=$build again" again.log make BUILD="$build"
passes "make install BUILD=$build" install.log make install BUILD="$build" DESTDIR="$tmp/stage"
if [ -f "$tmp/stage/usr/local/include/veskns.h" ]; then pass "make install installs"; else fail "make install installed no header"; fi
passes "make uninstall BUILD=$build" uninstall.log make uninstall BUILD="$build" DESTDIR="$tmp/stage"
bad=$(find "$build" -name CACHEDIR.TAG ! -perm -u+w)
if [ -z "$bad" ] && [ -n "$(find "$build" -name CACHEDIR.TAG)" ]; then pass "the build folder's tags are its own to write"
else fail "tags in the build folder keep the tree's read-only mode: $bad"; fi
if (cd "$copy" && make) >"$tmp/in-tree.log" 2>&1; then fail "make with its build folder in the read-only tree passed"
else pass "make with its build folder in the read-only tree fails"; fi
exit $status
