#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# A package build and NO_INSTALL install nothing: make, by root or another
# user, installs the Debian packages a build needs, or names them and
# fails; what a script that would fetch tools is told; the packages make
# check needs in a package build under its profiles.
# usage: no-install.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1
# make and what it runs before CMake, of Debian's essential packages:
# a shell, mkdir and flock (util-linux), with which it takes the build
# folder (tools/hold.sh), and dpkg, which names the machine.
mkdir -p "$tmp/bin" && ln -s "$(command -v make)" "$(command -v sh)" "$(command -v mkdir)" "$(command -v flock)" \
	"$(command -v dpkg)" "$tmp/bin/" || exit 1
# shellcheck disable=SC2016 # the stub's own expansion
printf '#!/bin/sh\necho "${STUB_UID:?}"\n' >"$tmp/bin/id"
printf '#!/bin/sh\necho "apt-get $*" >>"%s"\n' "$tmp/apt" >"$tmp/bin/apt-get"
chmod +x "$tmp/bin/id" "$tmp/bin/apt-get"
copy_tree "$src" "$copy" || exit 1
# Found on this PATH: make itself, not cmake, g++ or the cross g++.
both="cmake g++ g++-arm-linux-gnueabi"
# UID|ENVIRONMENT|ARGS|installs or named[|PACKAGES]: make, by that user
# with the shell's ENVIRONMENT, installs the PACKAGES (both trees'
# unless given), or names them and fails. The host tree alone, as the
# host package's build makes it, needs no ARM compiler; the ARM tree
# alone does.
# A 32-bit ARM machine's own g++ builds the ARM archive: Debian has no
# cross g++ for arm-linux-gnueabi there.
case "$(dpkg --print-architecture)" in armel | armhf) both="cmake g++" ;; esac
for row in "0|||installs" "0|DEB_BUILD_ARCH=amd64||named" "0|DEB_RULES_REQUIRES_ROOT=no||named" \
	"0||NO_INSTALL=1|named" "0|NO_INSTALL=1||named" "1000|||named" \
	"0|DEB_BUILD_ARCH=i386|TREES=host|named|cmake g++" "0||TREES=host|installs|cmake g++" \
	"0|DEB_BUILD_ARCH=amd64|TREES=arm|named" "1000||TREES=arm|named"; do
	IFS='|' read -r uid env args want packages <<<"$row"
	packages=${packages:-$both}
	rm -f "$tmp/apt"
	# shellcheck disable=SC2086 # the row's words
	run_in "$copy" need.log env -i PATH="$tmp/bin" STUB_UID="$uid" $env make $args
	what="make${args:+ $args}${env:+ ($env)} as uid $uid"
	if [ "$want" = installs ]; then
		if grep -qx "installing from Debian: $packages" "$tmp/need.log" &&
			grep -q "^apt-get install .* $packages$" "$tmp/apt" 2>/dev/null; then
			pass "$what: installs $packages"
		else fail "$what: does not install $packages"; said need.log "$what"; fi
	elif [ -e "$tmp/apt" ]; then fail "$what: ran $(cat "$tmp/apt")"
	elif grep -qx "missing Debian packages: $packages" "$tmp/need.log" &&
		! grep -q '^installing' "$tmp/need.log"; then pass "$what: names $packages, installs nothing"
	else fail "$what: does not name $packages"; said need.log "$what"; fi
	# What a script that would fetch tools is told, in one line: no in
	# a package build or with NO_INSTALL, for any user.
	# A package build's variables and NO_INSTALL stop it; TREES does not.
	stops=$(grep -oE '(DEB_[A-Z_]+|NO_INSTALL)=' <<<"$env $args" || :)
	# shellcheck disable=SC2086 # the case's variables and arguments, a word each
	if env -i PATH=/usr/bin:/bin $env $args sh "$copy/cmake/need-debian.sh" may-fetch >"$tmp/may.log"; then
		if [ -z "$stops" ] && [ ! -s "$tmp/may.log" ]; then pass "$what: may-fetch allows it"
		else fail "$what: may-fetch allows it"; fi
	else
		if [ -n "$stops" ] && [ "$(wc -l <"$tmp/may.log")" = 1 ]; then pass "$what: may-fetch says no, in one line"
		else fail "$what: may-fetch says: $(cat "$tmp/may.log")"; fi
	fi
done
# In a package build, make check needs what Build-Depends gives under
# the build's profiles: the proof's tools only under pkg.veskns.proof,
# the tests' not under nocheck. PROFILES|NAMED|NOT NAMED
for row in "|qemu-user|frama-c-base" "pkg.veskns.proof|qemu-user frama-c-base|" \
	"pkg.veskns.proof nocheck||qemu-user frama-c-base" "nocheck||qemu-user frama-c-base" \
	"pkg.veskns.proofs|qemu-user|frama-c-base"; do
	IFS='|' read -r profiles named unnamed <<<"$row"
	env -i PATH="$tmp/bin" STUB_UID=0 DEB_BUILD_ARCH=amd64 DEB_BUILD_PROFILES="$profiles" \
		sh "$copy/cmake/need-debian.sh" check >"$tmp/need.log" 2>&1
	missing=" $(sed -n 's/^missing Debian packages: //p' "$tmp/need.log") " status_row=0
	for p in cmake $named; do case $missing in *" $p "*) ;; *) status_row=1 ;; esac; done
	for p in $unnamed; do case $missing in *" $p "*) status_row=1 ;; esac; done
	if [ $status_row = 0 ] && [ ! -e "$tmp/apt" ]; then
		pass "make check in a package build with profiles '${profiles:-none}' names ${named:-no test tool}${unnamed:+, not $unnamed}"
	else fail "make check in a package build with profiles '${profiles:-none}' names:${missing}"; said need.log "need-debian.sh check"; fi
done
exit $status
