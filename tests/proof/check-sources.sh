#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The machine's Debian sources for another release (tests/lib/release-sources.sh),
# from which the proof fetches Debian 12's tools and make check-fresh makes
# its roots, on made-up machines: Debian 12's sources for unstable (one
# suite, no -updates or -security) and testing; unstable's, whose
# /etc/os-release names testing's codename, and testing's named testing,
# for Debian 12. Other repositories are left out; a machine with no
# Debian sources is refused in one line, nothing written.
# usage: check-sources.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1
# machine NAME CODENAME FILE TEXT [FILE TEXT...]: a made-up machine's /.
machine() {
	local m=$tmp/$1
	mkdir -p "$m/etc/apt/sources.list.d" && echo "VERSION_CODENAME=$2" >"$m/etc/os-release"
	shift 2
	while [ $# -gt 1 ]; do printf '%s' "$2" >"$m/etc/apt/$1"; shift 2; done
}
# want MACHINE RELEASE FILE TEXT [FILE TEXT...]: the sources written for
# RELEASE are those files, with that text, alone.
want() {
	local m=$1 rel=$2 out=$tmp/out/$1-$2 listed
	shift 2
	listed=$(sh "$src/tests/lib/release-sources.sh" "$rel" "$out" "$tmp/$m" 2>&1) ||
		{ fail "$m for $rel: refused: $listed"; return; }
	local names=() bad=
	while [ $# -gt 1 ]; do
		names+=("$out/$1")
		[ "$(cat "$out/$1" 2>/dev/null)" = "$2" ] || bad="$bad"$'\n'"$1, want:"$'\n'"$2"$'\n'"got:"$'\n'"$(cat "$out/$1" 2>&1)"
		shift 2
	done
	[ "$listed" = "$(printf '%s\n' "${names[@]}")" ] || bad="$bad"$'\n'"listed:"$'\n'"$listed"
	[ "$(find "$out" -type f | wc -l)" = ${#names[@]} ] || bad="$bad"$'\n'"written: $(find "$out" -type f)"
	if [ -z "$bad" ]; then pass "$m's sources for $rel: ${names[*]##*/}"; else fail "$m's sources for $rel:$bad"; fi
}
debian12='Types: deb
URIs: http://archive.invalid/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://archive.invalid/debian-security
Suites: bookworm-security
Components: main
'
node='Types: deb
URIs: http://other.invalid/node
Suites: nodistro
Components: main
'
machine debian12 bookworm sources.list.d/debian.sources "$debian12" sources.list.d/node.sources "$node" \
	sources.list.d/more.list $'# a comment\ndeb [arch=amd64 signed-by=/k.gpg] http://archive.invalid/debian bookworm main\ndeb http://other.invalid/cloud cloud-sdk-bookworm main\n'
want debian12 sid more.list 'deb [arch=amd64 signed-by=/k.gpg] http://archive.invalid/debian sid main' debian.sources 'Types: deb
URIs: http://archive.invalid/debian
Suites: sid
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
want debian12 forky more.list 'deb [arch=amd64 signed-by=/k.gpg] http://archive.invalid/debian forky main' debian.sources 'Types: deb
URIs: http://archive.invalid/debian
Suites: forky forky-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://archive.invalid/debian-security
Suites: forky-security
Components: main'

machine unstable forky sources.list.d/debian.sources $'Types: deb\nURIs: http://archive.invalid/debian\nSuites: sid\nComponents: main\n' \
	sources.list $'deb http://archive.invalid/debian unstable main\n'
want unstable bookworm sources.list 'deb http://archive.invalid/debian bookworm main' \
	debian.sources $'Types: deb\nURIs: http://archive.invalid/debian\nSuites: bookworm\nComponents: main'
machine testing forky sources.list $'deb http://archive.invalid/debian testing main\ndeb http://archive.invalid/debian testing-updates main\ndeb http://archive.invalid/debian-security testing-security main\n'
want testing bookworm sources.list $'deb http://archive.invalid/debian bookworm main\ndeb http://archive.invalid/debian bookworm-updates main\ndeb http://archive.invalid/debian-security bookworm-security main'

machine other bookworm sources.list.d/node.sources "$node"
rc=0
said=$(sh "$src/tests/lib/release-sources.sh" bookworm "$tmp/out/other" "$tmp/other" 2>&1) || rc=$?
if [ $rc = 1 ] && [ "$said" = "this machine has no Debian apt sources naming its release" ] &&
	[ -z "$(find "$tmp/out/other" -type f)" ]; then pass "a machine without Debian sources is refused: $said"
else fail "a machine without Debian sources: exit $rc, written: $(find "$tmp/out/other" -type f), said: $said"; fi
exit $status
