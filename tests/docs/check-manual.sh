#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Lints a manual page: mandoc -Tlint must have nothing to say about it,
# no line of it rendered at 80 columns may be longer, and groff, which
# man uses, must break every line at that width.
# usage: check-manual.sh PAGE
. "$(dirname "$0")/../lib/lib.sh"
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
long=$(mandoc -Tascii -O width=80 "$1" | sed 's/.\x08//g' | awk 'length($0) > 80 { print length($0) ": " $0 }')
if [ -z "$long" ]; then
	pass "no line of $1 at 80 columns is longer"
else
	fail "lines of $1 longer than 80 columns at that width:"$'\n'"$long"
fi
said=$(groff -Tutf8 -mandoc -rLL=80n -wbreak "$1" 2>&1 >/dev/null)
[ -z "$said" ] && pass "groff breaks every line of $1 at 80 columns" ||
	fail "groff at 80 columns:"$'\n'"$said"
exit $status
