#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The README's promise on a freshly made Debian 12, as root: in a minimal
# root from the machine's apt sources, holding the tree as a release tarball
# does, `make` by an ordinary user names the apt-get line; `make` and
# `make check` pass as root; a copy checked in a hostile environment into a
# build folder elsewhere gives the same ARM archive. mmdebstrap mounts the
# root in its own mount namespace and removes it, also on failure.
# usage: check-fresh.sh [SOURCE_DIR]
# Exits 0 with one "SKIPPED:" line when Debian's archive cannot be reached.
set -euo pipefail
export LC_ALL=C

if [ "${1:-}" = --inside ]; then # in the root, as root, from /srv
	passed=0 failed=0
	ok() { echo "ok: $*"; passed=$((passed + 1)); }
	# bad STEP LOG: STEP failed; the end of its log shown
	bad() { echo "FAIL: $1"; tail -n 40 "$2" | sed 's/^/  | /'; failed=$((failed + 1)); }
	# run LOG COMMAND...: COMMAND's output into LOG; what it installed and
	# its test summary shown
	run() {
		local log=$1 rc=0; shift; { printf '=='; printf ' %q' "$@"; echo; } | tee "$log"
		"$@" >>"$log" 2>&1 || rc=$?
		grep -E 'installing from Debian|install them with|% tests passed|^[[:space:]]+[0-9]+ - ' "$log" || :
		return $rc
	}
	unpack() { mkdir -p "$1" && tar -C "$1" -xf /srv/veskns.tar; }
	export DEBIAN_FRONTEND=noninteractive
	# What the README has a user install first.
	echo "== apt-get install make"
	{ apt-get update && apt-get install -y make; } >/srv/apt.log 2>&1 || bad "apt-get install make" /srv/apt.log

	useradd --create-home user && unpack /home/user/veskns && chown -R user: /home/user/veskns
	if run /srv/user.log setpriv --reuid=user --regid=user --init-groups env -C /home/user/veskns HOME=/home/user make; then
		bad "make as an ordinary user passed: it must fail and name the packages" /srv/user.log
	elif grep -q 'install them with: sudo apt-get install' /srv/user.log; then
		ok "make as an ordinary user fails and names the apt-get line"
	else bad "make as an ordinary user failed without the apt-get line" /srv/user.log; fi

	unpack /root/veskns
	if run /srv/make.log env -C /root/veskns make; then ok "make as root"; else bad "make as root" /srv/make.log; fi
	if run /srv/check.log env -C /root/veskns make check; then ok "make check as root"; else bad "make check as root" /srv/check.log; fi

	# A packager's environment, a blank in TMPDIR, the build folder elsewhere.
	flags='-g -O2 -ffile-prefix-map=/build=. -fstack-protector-strong -Wformat -Werror=format-security'
	mkdir -p "/tmp/with blank" && unpack /home/other/veskns-copy
	if run /srv/hostile.log env -C /home/other/veskns-copy CFLAGS="$flags" CXXFLAGS="$flags" \
		CPPFLAGS='-Wdate-time -D_FORTIFY_SOURCE=2' LDFLAGS='-Wl,-z,relro' MAKEFLAGS=-j4 \
		CMAKE_BUILD_TYPE=Debug TMPDIR="/tmp/with blank" make check BUILD=/home/other/build
	then ok "make check in a hostile environment"; else bad "make check in a hostile environment" /srv/hostile.log; fi
	if cmp /root/veskns/build/arm/libveskns.a /home/other/build/arm/libveskns.a >/srv/cmp.log 2>&1; then
		ok "the copy's ARM archive is byte-identical"
	else bad "the copy's ARM archive differs from the first tree's" /srv/cmp.log; fi
	echo "fresh: $passed passed, $failed failed"
	exit $((failed > 0))
fi

[ "$(id -u)" = 0 ] || { echo "check-fresh: must run as root: it makes a Debian root with mmdebstrap"; exit 1; }
src=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/../..}" && pwd)
tmp=$(mktemp -d) && trap 'rm -rf --one-file-system "$tmp"' EXIT
trap 'exit 130' INT TERM HUP
skip() { echo "check-fresh: SKIPPED: Debian's archive cannot be reached: $*"; exit 0; }
offline='Could not resolve|Temporary failure resolving|Failed to fetch|Unable to connect|Could not connect|Network is unreachable|Connection timed out'
if ! command -v mmdebstrap >/dev/null; then
	{ apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap; } \
		</dev/null >"$tmp/apt.log" 2>&1 || { grep -qE "$offline" "$tmp/apt.log" && skip "mmdebstrap cannot be installed"
		cat "$tmp/apt.log"; echo "check-fresh: FAILED: mmdebstrap cannot be installed"; exit 1; }
fi
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/debian.sources; do
	if grep -qsE '^[[:space:]]*(deb|Types:)' "$f"; then sources+=("$f"); fi
done
[ ${#sources[@]} -gt 0 ] || { echo "check-fresh: FAILED: this machine has no Debian apt sources"; exit 1; }

# The tree as a release tarball holds it: committed files with the
# uncommitted changes to them, or, unpacked from a tarball, less its builds;
# root may be checking a developer's own clone.
git() { command git -c safe.directory="$src" -C "$src" "$@"; }
if [ -e "$src/.git" ]; then
	rev=$(git stash create) && git archive "${rev:-HEAD}" >"$tmp/veskns.tar"
else
	tar -C "$src" --exclude-caches-all --exclude-vcs-ignores -cf "$tmp/veskns.tar" .
fi
cp "${BASH_SOURCE[0]}" "$tmp/check-fresh.sh"

# The hooks' output joins mmdebstrap's status on its standard error: shown
# from the first step in the root on, the rest kept for a failure.
chmod 755 "$tmp" # apt downloads as an unprivileged user
# shellcheck disable=SC2016 # "$1", the root, is for mmdebstrap's sh
if TMPDIR=$tmp mmdebstrap --mode=unshare --variant=minbase \
	--customize-hook="copy-in \"$tmp/veskns.tar\" \"$tmp/check-fresh.sh\" /srv" \
	--customize-hook='chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root bash /srv/check-fresh.sh --inside' \
	bookworm /dev/null "${sources[@]}" </dev/null 2>&1 | tee "$tmp/log" | awk '/^== /{on=1} on && !/^I: /{print; fflush()}'
then echo "check-fresh: all passed in $SECONDS s"; exit 0; fi
grep -q '^== ' "$tmp/log" || ! grep -qE "$offline" "$tmp/log" || skip "mmdebstrap could not fetch the packages"
grep -q '^== ' "$tmp/log" || tail -n 40 "$tmp/log"
echo "check-fresh: FAILED after $SECONDS s"; exit 1
