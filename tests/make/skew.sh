#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# A tree with a file dated after this machine's clock, as a tarball made
# on a machine whose clock is ahead gives, is refused by make and make
# check in one line naming the newest file and the clock, before anything
# is configured; its files dated now as the line says, make builds.
# usage: skew.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1
copy_tree "$src" "$copy" || exit 1
touch -d '+1 hour' "$copy/README.md" && touch -d '+2 hours' "$copy/doc/kernels.md" || exit 1
for target in all check; do
	refused "make $target, a file dated in two hours" skew.log "'$copy/doc/kernels.md' is dated" \
		"after this machine's clock" -- make $target
done
if [ ! -e "$copy/build" ]; then pass "a tree dated ahead: nothing configured"; else fail "a tree dated ahead: $copy/build made"; fi
# The fix the line names, as it names it.
fix=$(sed -n 's/.*set the clock, or date the files now: //p' "$tmp/skew.log")
if [ -n "$fix" ]; then passes "the line's fix: $fix" fix.log bash -c "$fix"; else fail "the refusal names no fix"; fi
passes "make, the files dated now" make.log make
exit $status
