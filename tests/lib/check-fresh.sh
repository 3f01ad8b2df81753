#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The README's promise on freshly made Debian 12, Debian 13, testing and
# unstable roots, as root: in a minimal root from the machine's own apt
# sources with only the release's name changed (unstable's one suite, no
# -updates or -security) and the machine's apt settings of Release files'
# dates, so that a frozen mirror's expired ones do not stop it, holding
# the tree as make dist packs it,
# `make` by an ordinary user names the apt-get line, and so does `make` as
# root in a package build, installing nothing; `make` and `make check` pass
# as root, proving every goal, and so do `make docs` and `make bench`;
# `make prove` passes for an ordinary user; a copy checked again in a
# hostile environment into a build folder elsewhere fetches nothing and
# gives the same ARM archive; last, make deb's packages are built as a user,
# linted, built again to the same bytes, installed and used, and
# debian/tests/ passes under autopkgtest on the root itself
# (tests/package/check-deb.sh). Beside them, Debian 12 roots of arm64 and
# armhf hosts, emulated by qemu-user (tests/lib/foreign-root.sh), the
# same apt sources and settings: `make`, whose ARM archive is the same
# bytes as the Debian 12 root's, a host archive of that machine's, and
# `make check`, proving every goal (doc/hosts.md).
# mmdebstrap mounts each root in its own mount namespace and removes it,
# also on failure.
# usage: check-fresh.sh [SOURCE_DIR]
# Exits 0 with one "SKIPPED:" line when Debian's archive cannot be reached.
set -euo pipefail
export LC_ALL=C

# In a root, as root: --inside from /srv, $2 the release; --emulated in
# /root/veskns of an emulated root, which foreign-root.sh made with make.
if [ "${1:-}" = --inside ] || [ "${1:-}" = --emulated ]; then
	passed=0 failed=0
	ok() { echo "ok: $*"; passed=$((passed + 1)); }
	# bad STEP LOG: STEP failed; the end of its log shown
	bad() { echo "FAIL: $1"; tail -n 40 "$2" | sed 's/^/  | /'; failed=$((failed + 1)); }
	# run LOG COMMAND...: COMMAND's output into LOG; what it installed and
	# its test summary shown
	run() {
		local log=$1 rc=0; shift; { printf '=='; printf ' %q' "$@"; echo; } | tee "$log"
		"$@" >>"$log" 2>&1 || rc=$?
		grep -E 'installing from Debian|install them with|% tests passed|^[[:space:]]+[0-9]+ - |^(proof: )?not run' "$log" || :
		return $rc
	}
	# proved BUILD WHAT LOG: the proof in BUILD's last make check proved
	# every goal; its tools and timings shown, from that run's output in
	# the host tree's junit.xml, into LOG.
	proved() {
		sh /root/veskns/tools/junit-out.sh "$1/host/junit.xml" host.proof >"$3" 2>/dev/null || :
		sed -nE 's/^(tools|proved in|ok: every goal|FAIL)/  \1/p' "$3"
		if grep -q '^ok: every goal proved' "$3"; then ok "$2"; else bad "$2" "$3"; fi
	}
	unpack() { mkdir -p "$1" && tar -C "$1" --strip-components=1 -xzf /srv/veskns.tar.gz; }
	export DEBIAN_FRONTEND=noninteractive
	# The root's apt sources are the machine's, naming this release alone
	# (unstable's /etc/os-release gives testing's codename).
	rel=${2:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
	others=$(grep -hoE '(^|[[:space:]])(bookworm|trixie|forky|sid|stable|oldstable|testing|unstable)(-[a-z]+)?' \
		/etc/apt/sources.list.d/* 2>/dev/null |
		grep -vE "^[[:space:]]*$rel(-updates|-security|-backports)?\$" | paste -sd ' ' || :)
	if [ -z "$others" ]; then ok "the apt sources name $rel alone"; else bad "the apt sources name $others besides $rel" /dev/null; fi
	mkdir -p /srv/out # what the run outside reads: the ARM archive

	# An emulated ARM host: make and make check as root, its host archive
	# of this machine's own code; what emulation cannot run is left out by
	# its tree's configuration, saying why. Its ARM archive is compared
	# outside with an x86-64 root's.
	if [ "$1" = --emulated ]; then
		if run /srv/make.log make; then ok "make as root"; else bad "make as root" /srv/make.log; fi
		cp build/arm/libveskns.a /srv/out/ 2>/dev/null || :
		machine() { readelf -h "$1" 2>/dev/null | sed -n 's/^ *Machine: *//p' | sort -u; }
		if [ -n "$(machine /bin/sh)" ] && [ "$(machine build/host/libveskns.a)" = "$(machine /bin/sh)" ]; then
			ok "the host archive is for this machine, $(machine /bin/sh)"
		else bad "the host archive is for $(machine build/host/libveskns.a), not this machine's $(machine /bin/sh)" /dev/null; fi
		if run /srv/check.log make check; then ok "make check as root"; else bad "make check as root" /srv/check.log; fi
		proved build "make check as root proved every goal" /srv/proof.log
		echo "fresh: $passed passed, $failed failed"
		exit $((failed > 0))
	fi
	# What the README has a user install first.
	echo "== apt-get install make"
	{ apt-get update && apt-get install -y make; } >/srv/apt.log 2>&1 || bad "apt-get install make" /srv/apt.log

	useradd --create-home user && unpack /home/user/veskns && chown -R user: /home/user/veskns
	if run /srv/user.log setpriv --reuid=user --regid=user --init-groups env -C /home/user/veskns HOME=/home/user make; then
		bad "make as an ordinary user passed: it must fail and name the packages" /srv/user.log
	elif grep -q 'install them with: sudo apt-get install' /srv/user.log; then
		ok "make as an ordinary user fails and names the apt-get line"
	else bad "make as an ordinary user failed without the apt-get line" /srv/user.log; fi

	# A package build installs nothing, even as root: with dpkg-buildpackage's
	# variables, make names what it misses and fails.
	unpack /srv/package
	dpkg-query -W -f '${Package} ${Version}\n' >/srv/before.list
	if run /srv/package.log env -C /srv/package DEB_BUILD_ARCH="$(dpkg --print-architecture)" \
		DEB_RULES_REQUIRES_ROOT=no make; then
		bad "make in a package build's environment passed: it must fail and name the packages" /srv/package.log
	elif ! grep -qE '^missing Debian packages: .*cmake' /srv/package.log; then
		bad "make in a package build's environment failed without naming the packages" /srv/package.log
	elif ! dpkg-query -W -f '${Package} ${Version}\n' | cmp -s /srv/before.list -; then
		bad "make in a package build's environment installed packages" /srv/package.log
	else ok "make in a package build's environment names the packages and installs nothing"; fi

	unpack /root/veskns
	if run /srv/make.log env -C /root/veskns make; then ok "make as root"; else bad "make as root" /srv/make.log; fi
	cp /root/veskns/build/arm/libveskns.a /srv/out/ 2>/dev/null || :
	if run /srv/check.log env -C /root/veskns make check; then ok "make check as root"; else bad "make check as root" /srv/check.log; fi
	proved /root/veskns/build "make check as root proved every goal" /srv/proof.log
	if run /srv/prove.log setpriv --reuid=user --regid=user --init-groups env -C /home/user/veskns HOME=/home/user make prove
	then ok "make prove as an ordinary user"; else bad "make prove as an ordinary user" /srv/prove.log; fi
	grep -E '^(tools|proved in)' /srv/prove.log | sed 's/^/  /' || :
	# make docs and make bench as the README and make help give them, on
	# the copy that make check built.
	for target in docs bench; do
		if run /srv/$target.log env -C /root/veskns make $target; then ok "make $target"; else bad "make $target" /srv/$target.log; fi
	done

	# A packager's environment, a blank in TMPDIR, the build folder elsewhere;
	# a shell forcing colour in Turkish (its i and I), ASMFLAGS, GNU's prefix
	# alone and a compiler launcher that runs what it is given.
	flags='-g -O2 -ffile-prefix-map=/build=. -fstack-protector-strong -Wformat -Werror=format-security'
	{ apt-get install -y locales && echo 'tr_TR.UTF-8 UTF-8' >>/etc/locale.gen && locale-gen; } >/srv/locale.log 2>&1
	locale -a | grep -qx tr_TR.utf8 || bad "the root generates no tr_TR.UTF-8 locale" /srv/locale.log
	printf '#!/bin/sh\nexec "$@"\n' >/srv/launch && chmod +x /srv/launch
	mkdir -p "/tmp/with blank" && unpack /home/other/veskns-copy && touch /srv/second.start
	if run /srv/hostile.log env -C /home/other/veskns-copy CFLAGS="$flags" CXXFLAGS="$flags" \
		CLICOLOR_FORCE=1 CMAKE_COLOR_DIAGNOSTICS=ON LC_ALL=tr_TR.UTF-8 ASMFLAGS=-g prefix=/hostile \
		CMAKE_C_COMPILER_LAUNCHER=/srv/launch CMAKE_CXX_COMPILER_LAUNCHER=/srv/launch \
		CPPFLAGS='-Wdate-time -D_FORTIFY_SOURCE=2' LDFLAGS='-Wl,-z,relro' MAKEFLAGS=-j4 \
		CMAKE_BUILD_TYPE=Debug TMPDIR="/tmp/with blank" CMAKE_TOOLCHAIN_FILE=/home/other/veskns-copy/cmake/arm-build.toolchain.cmake \
		DESTDIR=/tmp/hostile PREFIX=/hostile POSIXLY_CORRECT=1 make check BUILD=/home/other/build
	then ok "make check in a hostile environment"; else bad "make check in a hostile environment" /srv/hostile.log; fi
	proved /home/other/build "the second make check proved every goal" /srv/proof2.log
	if [ -z "$(find /tmp/hostile /hostile -type f 2>/dev/null)" ]; then ok "the exported DESTDIR and prefix got nothing"
	else bad "the exported DESTDIR or prefix got files" /srv/hostile.log; fi
	if grep -qE '^tools: .*; fetched in 0 s$' /srv/proof2.log && ! grep -q 'installing from Debian' /srv/hostile.log &&
		[ -z "$(find /root/.cache/veskns -newer /srv/second.start ! -name '*.lock' 2>/dev/null)" ]; then
		ok "the second make check fetched and installed nothing"
	else bad "the second make check fetched or installed something" /srv/hostile.log; fi
	if cmp /root/veskns/build/arm/libveskns.a /home/other/build/arm/libveskns.a >/srv/cmp.log 2>&1; then
		ok "the copy's ARM archive is byte-identical"
	else bad "the copy's ARM archive differs from the first tree's" /srv/cmp.log; fi
	# Last, as it installs the packages: built as a user, linted, built
	# again elsewhere to the same bytes, installed and used.
	bash /root/veskns/tests/package/check-deb.sh --in-fresh-root /srv/veskns.tar.gz || failed=$((failed + 1))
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

# The tree as make dist packs it (tools/dist.sh), written here and not in
# the tree, which root may be checking for a developer.
{ tarball=$(sh "$src/tools/dist.sh" "$src" "$tmp") && mv "$tarball" "$tmp/veskns.tar.gz"; } ||
	{ echo "$tarball"; echo "check-fresh: FAILED: make dist"; exit 1; }
cp "${BASH_SOURCE[0]}" "$tmp/check-fresh.sh"

# The machine's apt settings of Release files' dates, for every root.
aptopts=()
for key in Acquire::Check-Valid-Until Acquire::Check-Date; do
	while IFS= read -r line; do aptopts+=("--aptopt=$line"); done < <(apt-config dump "$key")
done

# run_root ROOT: the steps above in a fresh root, its output in
# $tmp/ROOT.log, its seconds in $tmp/ROOT.seconds and its ARM archive in
# $tmp/ROOT.out; shown from the first step in the root on, the rest kept
# for a failure. ROOT is a release of this machine's, or ARCH-RELEASE,
# a release of another machine's, emulated (tests/lib/foreign-root.sh).
run_root() {
	local rel=$1 list start=$SECONDS rc=0
	mkdir -p "$tmp/$1.out"
	case $1 in
	*-*)
		RELEASE=${1#*-} "$src/tests/lib/foreign-root.sh" --keep "$tmp/$1.root" --source "$src" "${1%%-*}" \
			bash tests/lib/check-fresh.sh --emulated "${1#*-}" </dev/null >"$tmp/$1.log" 2>&1 || rc=$?
		cp "$tmp/$1.root/srv/out/libveskns.a" "$tmp/$1.out/" 2>/dev/null || :
		rm -rf --one-file-system "$tmp/$1.root" ;;
	*)
		mapfile -t list < <("$src/tests/lib/release-sources.sh" "$rel" "$tmp/$rel") && [ ${#list[@]} -gt 0 ] || return 1
		# The root is a machine as Debian's installer leaves one, whose
		# /etc/hosts names localhost (gdb's "target remote :PORT" looks
		# it up); its steps' status is read after its ARM archive is out.
		# shellcheck disable=SC2016 # "$1", the root, is for mmdebstrap's sh
		TMPDIR=$tmp mmdebstrap --mode=unshare --variant=minbase "${aptopts[@]}" \
			--customize-hook='printf "127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n" >"$1/etc/hosts"' \
			--customize-hook="copy-in \"$tmp/veskns.tar.gz\" \"$tmp/check-fresh.sh\" /srv" \
			--customize-hook='rc=0; chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root bash /srv/check-fresh.sh --inside '"$rel"' || rc=$?; mkdir -p "$1/srv/out" && echo $rc >"$1/srv/out/rc"' \
			--customize-hook="sync-out /srv/out \"$tmp/$rel.out\"" \
			"$rel" /dev/null "${list[@]}" </dev/null >"$tmp/$rel.log" 2>&1 || rc=$?
		[ "$rc" != 0 ] || rc=$(cat "$tmp/$rel.out/rc" 2>/dev/null || echo 1) ;;
	esac
	echo $((SECONDS - start)) >"$tmp/$1.seconds"
	return "$rc"
}

# The roots side by side, one for each three processors (one at a time
# on a machine of two, where more would leave the benchmark's figures to
# the others), the emulated ones, the longest, first; each reported whole
# in order.
chmod 755 "$tmp" # apt downloads as an unprivileged user
roots=(arm64-bookworm armhf-bookworm bookworm trixie forky sid)
declare -A name=([bookworm]="Debian 12" [trixie]="Debian 13" [forky]="Debian testing" [sid]="Debian unstable"
	[arm64-bookworm]="Debian 12 arm64" [armhf-bookworm]="Debian 12 armhf")
at_once=$(($(nproc) / 3))
[ "$at_once" -ge 1 ] || at_once=1
for root in "${roots[@]}"; do
	while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do wait -n || :; done
	{ rc=0; run_root "$root" || rc=$?; echo $rc >"$tmp/$root.rc"; } &
done
wait
here=$(dpkg --print-architecture)
failed=0 skipped=0
for root in "${roots[@]}"; do
	rc=$(cat "$tmp/$root.rc" 2>/dev/null || echo 1)
	case $root in
	*-*) echo "==== ${name[$root]}, emulated (${root#*-})" ;;
	*) echo "==== ${name[$root]} ($root)" ;;
	esac
	awk '/^== /{on=1} on && !/^(I|foreign-root): /' "$tmp/$root.log"
	# An emulated root's ARM archive is the same bytes as this machine's
	# root's of the same release, or else this machine's own build's.
	if [ "$rc" = 0 ] && [ "$root" != "${root#*-}" ]; then
		theirs=$tmp/${root#*-}.out/libveskns.a whose="${name[${root#*-}]} $here's"
		[ -f "$theirs" ] || theirs=$src/build/arm/libveskns.a whose="this machine's ($here), $src/build/arm"
		if cmp "$tmp/$root.out/libveskns.a" "$theirs" >"$tmp/$root.cmp" 2>&1; then
			echo "ok: the ARM archive is byte-identical to $whose"
		else echo "FAIL: the ARM archive differs from $whose"; sed 's/^/  | /' "$tmp/$root.cmp"; rc=1; fi
	fi
	if [ "$rc" = 0 ]; then echo "check-fresh: ${name[$root]}: all passed in $(cat "$tmp/$root.seconds") s"
	elif ! grep -q '^== ' "$tmp/$root.log" && grep -qE "$offline" "$tmp/$root.log"; then
		echo "check-fresh: ${name[$root]}: SKIPPED: Debian's archive cannot be reached"; skipped=$((skipped + 1))
	else
		grep -q '^== ' "$tmp/$root.log" || tail -n 40 "$tmp/$root.log"
		echo "check-fresh: ${name[$root]}: FAILED after $(cat "$tmp/$root.seconds" 2>/dev/null) s"; failed=$((failed + 1))
	fi
done
if [ $failed -gt 0 ]; then echo "check-fresh: FAILED after $SECONDS s"; exit 1; fi
[ $skipped -lt ${#roots[@]} ] || skip "mmdebstrap could not fetch the packages"
echo "check-fresh: all passed in $SECONDS s"
