#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Installs one build alone into STAGE, with the prefix /usr, for the caller
# tests: the files it holds, and the archive as built.
# usage: install.sh BUILD_DIR STAGE MACHINE host|arm
. "$(dirname "$0")/lib.sh"
build=$1 stage=$2 machine=$3 kind=$4
rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
	{ cat "$tmp/install.log"; exit 1; }
(cd "$stage" && find . -type f -o -type l | sort) >"$tmp/files"
{
	printf '%s\n' ./usr/include/veskns.h ./usr/lib/"$machine"/libveskns.a ./usr/lib/"$machine"/pkgconfig/veskns.pc \
		./usr/share/man/man9/veskns_strcat.9
	for f in veskns-$kind-machine veskns-$kind-noconfig veskns-$kind vesknsArmRank vesknsConfig vesknsConfigVersion; do
		echo "./usr/lib/cmake/veskns/$f.cmake"
	done
	[ "$kind" = arm ] && echo ./usr/lib/cmake/veskns/arm-apcs-gnu.cmake
} | sort >"$tmp/want"
diff "$tmp/want" "$tmp/files" >"$tmp/diff" && pass "installed: the header, archive, package files and manual" ||
	fail "installed files differ from the expected list:"$'\n'"$(cat "$tmp/diff")"
cmp -s "$build/libveskns.a" "$stage/usr/lib/$machine/libveskns.a" &&
	pass "the installed archive is the built one" || fail "the installed archive differs from its build"
exit $status
