#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Lints a manual page: mandoc -Tlint must have nothing to say about it,
# no line of it rendered at 80 columns may be longer, groff, which man
# uses, must break every line at that width, and no macro may start its
# arguments with a lone closing delimiter, which groff 1.24 warns of
# whatever groff this is.
# usage: check-manual.sh PAGE
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
# lone_delimiters PAGE: each line of PAGE, numbered, whose macro has a
# closing delimiter alone for its first argument, such as `.Qq ,`; `\&`
# before it keeps the text as it renders.
lone_delimiters() { grep -nE '^\.[A-Z][a-z]{1,2}[[:space:]]+[.,:;?!)]([[:space:]]|$)' "$1"; }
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
said=$(lone_delimiters "$1" | sed "s|^|$1:|")
if [ -z "$said" ]; then pass "no macro of $1 starts with a lone delimiter"
else fail "macros of $1 that start with a lone delimiter, of which groff 1.24 warns (put \\& before it):"$'\n'"$said"; fi
# The same refused and taken on a made-up page.
printf '.Dd today\n.Dt X 9\n.Os\n.Sh NAME\n.Qq ,\nand\n.Pq Li x ;\n' >"$tmp/lone.9"
if [ "$(lone_delimiters "$tmp/lone.9")" = "5:.Qq ," ]; then pass "a page whose .Qq starts with a lone comma is refused"
else fail "a page whose .Qq starts with a lone comma: $(lone_delimiters "$tmp/lone.9")"; fi
sed -i 's/^\.Qq ,$/.Qq \\\& ,/' "$tmp/lone.9"
if [ -z "$(lone_delimiters "$tmp/lone.9")" ]; then pass "the page with \\& before the comma is taken"
else fail "the page with \\& before the comma: $(lone_delimiters "$tmp/lone.9")"; fi
said=$(groff -Tutf8 -mandoc -rLL=80n -wbreak "$1" 2>&1 >/dev/null)
if [ -z "$said" ]; then pass "groff breaks every line of $1 at 80 columns"
else fail "groff at 80 columns:"$'\n'"$said"; fi
exit $status
