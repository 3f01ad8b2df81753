#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make docs runs the tests labelled docs in a tree: they must be exactly
# the tree's writers of blocks, so that every block make check holds to
# the code is one that make docs writes. (The fixtures they need are no
# writers: -FA leaves them out.)
# usage: check-writers.sh TREE WRITER...
. "$(dirname "$0")/lib.sh"
tree=$1
shift
printf '%s\n' "$@" | sort >"$tmp/want"
ctest --test-dir "$tree" -N -L docs -FA '.*' | sed -nE 's/^ *Test +#[0-9]+: ([^ ]+)$/\1/p' | sort >"$tmp/got"
if [ -s "$tmp/want" ] && cmp -s "$tmp/want" "$tmp/got"; then
	pass "make docs runs every writer of a block: $(tr '\n' ' ' <"$tmp/got")"
else
	fail "the tests labelled docs are not the writers of blocks:"$'\n'"$(diff "$tmp/want" "$tmp/got")"
fi
exit $status
