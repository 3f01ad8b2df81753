#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make help, and every target that it and the documents (the README,
# doc/, tests/README.md, bench/README.md) name: each a target of the
# Makefile; make clean-cache.
# usage: help.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1
if run_in "$src" help.log make help && [ -s "$tmp/help.log" ]; then pass "make help"
else fail "make help fails"; said help.log "make help"; fi
# What make help and the documents name as make TARGET, in their text or
# a line of a code block: each a target of the Makefile with a recipe (in
# make's own database).
targets=$({
	sed -nE 's/^make ([a-z][a-z-]*).*/\1/p' "$tmp/help.log"
	for doc in "$src/README.md" "$src"/doc/*.md "$src/tests/README.md" "$src/bench/README.md"; do
		grep -oE '`make [a-z][a-z-]*' "$doc" | sed 's/^`make //'
		awk '/^```/ { code = !code; next } code && sub(/^make /, "") && match($0, /^[a-z][a-z-]*/) {
			print substr($0, 1, RLENGTH) }' "$doc"
	done
} | sort -u)
make -C "$src" -pRrq : 2>/dev/null | awk '/^[a-z][a-z-]*:/ { t = $1; sub(/:.*/, "", t) }
	/^#  recipe to execute/ && t != "" { print t } /^$/ { t = "" }' | sort -u >"$tmp/targets"
for target in $targets; do
	if grep -qxF "$target" "$tmp/targets"; then pass "make $target, as the documents name it, is a target"
	else fail "make $target, which the documents or make help name, is no target of the Makefile"; fi
done
[ -n "$targets" ] || fail "no make target found in make help or the documents"
# make clean-cache removes the proof's fetched tools, the user's
# cache of the library alone.
mkdir -p "$tmp/cache/veskns/proof-tools-bookworm/root" "$tmp/cache/other"
if run_in "$src" clean-cache.log env XDG_CACHE_HOME="$tmp/cache" make clean-cache &&
	[ ! -e "$tmp/cache/veskns" ] && [ -d "$tmp/cache/other" ]; then
	pass "make clean-cache removes the library's cache and nothing beside it"
else fail "make clean-cache"; said clean-cache.log "make clean-cache"; fi
exit $status
