#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Builds the archive again from a copy of the sources in another folder and
# compares the bytes; neither build may name the folders or the machine.
# usage: check-reproducible.sh SOURCE_DIR ARCHIVE [cmake configure args...]
set -eu
src=$1 archive=$2
shift 2
tmp=$(mktemp -d /tmp/veskns-repro.XXXXXX) && trap 'rm -rf "$tmp"' EXIT
copy=$tmp/another/place/to/build
mkdir -p "$copy"
tar -C "$src" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
cmake -S "$copy" -B "$copy/out" -DVESKNS_TESTS=OFF "$@" >"$tmp/log" 2>&1 &&
	cmake --build "$copy/out" --target veskns >>"$tmp/log" 2>&1 || { cat "$tmp/log"; exit 1; }
status=0
if cmp "$archive" "$copy/out/libveskns.a"; then
	echo "ok: built in $copy, the archive is byte-identical"
else
	echo "FAIL: the archive built in $copy differs from $archive"; status=1
fi
for name in "$src" "$copy" "$(dirname "$archive")" "$(hostname)"; do
	[ ${#name} -ge 4 ] || continue
	if grep -qaF -- "$name" "$archive" "$copy/out/libveskns.a"; then
		echo "FAIL: an archive names '$name'"; status=1
	fi
done
[ $status = 0 ] && echo "ok: no archive names a folder of the build or the machine"
exit $status
