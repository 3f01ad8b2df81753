#!/bin/sh
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The machine's own Debian apt sources for another release: each source
# file with entries for this machine's release is written into DIR under
# its own name, those entries alone, the release's name changed to
# RELEASE; the files written, one a line. This release is named by its
# codename or by a suite's name (stable, testing, unstable, sid...), as
# unstable's sources name it while its /etc/os-release gives testing's
# codename. A release without -updates, -security and -backports suites
# (unstable, experimental) gets none. No mirror's address is named
# anywhere but in the machine's own files.
# usage: release-sources.sh RELEASE DIR [ROOT]
#   ROOT: a folder read as the machine's / (the tests' made-up machines).
release=$1 dir=$2 root=${3:-}
# shellcheck source=/dev/null # the machine's own file, or a made-up machine's
codename=$(. "$root/etc/os-release" 2>/dev/null && echo "${VERSION_CODENAME:-}")
names="${codename:+$codename|}oldoldstable|oldstable|stable|testing|unstable|sid"
case $release in sid | unstable | experimental | rc-buggy) suffixes=no ;; *) suffixes=yes ;; esac
mkdir -p "$dir" || exit 1
# The entries renamed: a one-line file's deb lines, a deb822 file's
# stanzas, each suite this release's renamed and any other left out; an
# entry with no suite left is left out.
# shellcheck disable=SC2016 # an awk program
rename='
function renamed(suite,   base, suffix) {
	base = suite; suffix = ""
	if (match(suite, /-(updates|security|backports)$/)) {
		base = substr(suite, 1, RSTART - 1); suffix = substr(suite, RSTART)
	}
	if (base !~ ("^(" names ")$") || (suffix != "" && suffixes == "no")) return ""
	return release suffix
}
deb822 {
	out = ""; kept = 0
	n = split($0, line, "\n")
	for (l = 1; l <= n; l++) {
		if (tolower(line[l]) ~ /^suites:/) {
			w = split(substr(line[l], 8), suite, /[ \t]+/); line[l] = "Suites:"
			for (s = 1; s <= w; s++) if ((new = renamed(suite[s])) != "") { line[l] = line[l] " " new; kept++ }
		}
		out = out line[l] "\n"
	}
	if (kept) { printf "%s%s", (written++ ? "\n" : ""), out }
	next
}
$1 == "deb" || $1 == "deb-src" {
	i = 2
	if ($2 ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
	if ((new = renamed($(i + 1))) != "") { $(i + 1) = new; print; written++ }
}'
written=
for file in "$root"/etc/apt/sources.list "$root"/etc/apt/sources.list.d/*.list "$root"/etc/apt/sources.list.d/*.sources; do
	[ -f "$file" ] || continue
	case $file in *.sources) deb822=1 rs= ;; *) deb822=0 rs='\n' ;; esac
	out=$dir/${file##*/}
	awk -v RS="$rs" -v deb822=$deb822 -v names="$names" -v release="$release" -v suffixes=$suffixes \
		"$rename" "$file" >"$out" || exit 1
	if [ -s "$out" ]; then written="$written$out
"; else rm -f "$out"; fi
done
[ -n "$written" ] || { echo "this machine has no Debian apt sources naming its release" >&2; exit 1; }
printf %s "$written"
