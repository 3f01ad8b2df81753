#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Without a Frama-C that runs (here a frama-c on PATH that cannot load WP)
# the proof fetches Debian 12's, and where it cannot, or may not, it says
# so in one line: a failure naming what to install, or, in a package
# build, which fetches nothing, a proof not run. It never passes.
# usage: check-proof-refused.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1
unset DEB_BUILD_ARCH DEB_RULES_REQUIRES_ROOT NO_INSTALL
mkdir "$tmp/bin"
printf '#!/bin/sh\necho "cannot load plug-in wp" >&2; exit 1\n' >"$tmp/bin/frama-c"
# case: the environment | the apt-get step that fails, with what it says
# | the one line's start | what it must say
cases=(
	"|update:E: The repository 'bookworm Release' does not have a Release file.|FAIL: proof not run: |Debian 12 leaves the mirrors when its long-term support ends in June 2028; install Frama-C 25 with Why3 1.5"
	"|download:E: Unable to locate package frama-c-base|FAIL: proof not run: |fetching Debian 12's Frama-C 25 failed: E: Unable to locate package frama-c-base"
	"NO_INSTALL=1|any:apt-get was run|FAIL: proof not run: |NO_INSTALL=1: nothing is installed: install frama-c-base, why3, z3 and cvc4"
	"DEB_BUILD_ARCH=amd64|any:apt-get was run|proof: not run in a package build: |a package build (DEB_BUILD_ARCH or DEB_RULES_REQUIRES_ROOT is set) installs nothing"
)
for c in "${cases[@]}"; do
	IFS='|' read -r env stub start want <<<"$c"
	step=${stub%%:*} said=${stub#*:}
	# shellcheck disable=SC2016 # the stub's own expansion
	printf '#!/bin/sh\nfor a; do [ "$a" = %s ] || [ %s = any ] && { echo "%s"; exit 100; }; done\nexit 0\n' \
		"$step" "$step" "$said" >"$tmp/bin/apt-get"
	chmod +x "$tmp/bin/frama-c" "$tmp/bin/apt-get"
	rm -rf "$tmp/cache"
	rc=0
	# shellcheck disable=SC2086 # the case's environment, one word or none
	env $env PATH="$tmp/bin:$PATH" XDG_CACHE_HOME="$tmp/cache" "$(dirname "$0")/prove.sh" "$src" >"$tmp/out" 2>&1 || rc=$?
	what="${env:-apt-get failing at $step}"
	# A failure exits non-zero; a package build's proof not run exits 0
	# for CTest to count it as not run by its line.
	if case $start in FAIL*) [ $rc != 0 ] ;; *) [ $rc = 0 ] ;; esac && [ "$(grep -c . "$tmp/out")" = 1 ] &&
		grep -q "^$start" "$tmp/out" && grep -qF -- "$want" "$tmp/out" && ! grep -q 'apt-get was run' "$tmp/out"; then
		pass "$what: $(cat "$tmp/out")"
	else fail "$what: exit $rc, want one line '$start...$want', got:"$'\n'"$(cat "$tmp/out")"; fi
done
exit $status
