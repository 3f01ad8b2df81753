#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Lints a manual page: mandoc -Tlint must have nothing to say about it.
# usage: check-manual.sh PAGE
. "$(dirname "$0")/lib.sh"
out=$(mandoc -Tlint "$1" 2>&1)
rc=$?
# Debian indexes manuals with man-db, not mandoc: without a mandoc.db,
# mandoc notes this about the machine (not the page) for every .Xr it finds.
out=$(grep -v '^mandoc: outdated mandoc.db lacks .* entry, run makewhatis' <<<"$out")
if [ $rc = 0 ] && [ -z "$out" ]; then
	pass "mandoc -Tlint has nothing to say about $1"
else
	fail "mandoc -Tlint on $1 (exit $rc):"$'\n'"$out"
fi
exit $status
