#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Without a Frama-C that runs, and with Debian 12's packages out of reach,
# the proof fails in one line that says what to install, and never passes:
# a frama-c on PATH that cannot load WP, and an apt that cannot fetch.
# usage: check-proof-refused.sh SOURCE_DIR
. "$(dirname "$0")/lib.sh"
src=$1
mkdir "$tmp/bin"
printf '#!/bin/sh\necho "cannot load plug-in wp" >&2; exit 1\n' >"$tmp/bin/frama-c"
# case: what apt-get says and does | what the one line must say
cases=(
	"update:E: The repository 'bookworm Release' does not have a Release file.|Debian 12 leaves the mirrors when its long-term support ends in June 2028; install Frama-C 25 with Why3 1.5"
	"download:E: Unable to locate package frama-c-base|fetching Debian 12's Frama-C 25 failed: E: Unable to locate package frama-c-base"
)
for c in "${cases[@]}"; do
	stub=${c%%|*} want=${c#*|} step=${stub%%:*} said=${stub#*:}
	printf '#!/bin/sh\nfor a; do [ "$a" = %s ] && { echo "%s"; exit 100; }; done\nexit 0\n' "$step" "$said" >"$tmp/bin/apt-get"
	chmod +x "$tmp/bin/frama-c" "$tmp/bin/apt-get"
	rm -rf "$tmp/cache"
	rc=0
	PATH=$tmp/bin:$PATH XDG_CACHE_HOME=$tmp/cache "$(dirname "$0")/prove.sh" "$src" >"$tmp/out" 2>&1 || rc=$?
	if [ $rc != 0 ] && [ "$(grep -c . "$tmp/out")" = 1 ] && grep -qF "FAIL: proof not run: " "$tmp/out" &&
		grep -qF -- "$want" "$tmp/out"; then
		pass "apt-get failing at $step: $(cat "$tmp/out")"
	else
		fail "apt-get failing at $step: exit $rc, want one FAIL line saying '$want', got:"$'\n'"$(cat "$tmp/out")"
	fi
done
exit $status
