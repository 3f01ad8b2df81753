#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# A prefix that holds two ARM builds: make install of this tree's (the
# default build), then a build for another level with interworking, from
# a copy of the library's files, installed beside it. Neither may
# overwrite the other's files, nor change those they share.
# usage: second.sh SOURCE_DIR BUILD STAGE TOOLCHAIN ARM_FLAGS NAME
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1 build=$2 stage=$3 toolchain=$4 flags=$5 name=$6
rm -rf "$stage"
make -s -C "$src" install BUILD="$build" PREFIX=/usr DESTDIR="$stage" TREES="$(built_trees "$build/arm")" >"$tmp/log" 2>&1 ||
	{ fail "make install:"$'\n'"$(cat "$tmp/log")"; exit 1; }
(cd "$stage" && find . -type f | sort | xargs sha256sum) >"$tmp/first"
{ copy_tree "$src" "$tmp/src" && cmake -S "$tmp/src" -B "$tmp/second" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
	-DVESKNS_ARM_FLAGS="$flags" -DVESKNS_TESTS=OFF >"$tmp/log" 2>&1 && cmake --build "$tmp/second" >>"$tmp/log" 2>&1 &&
	DESTDIR=$stage cmake --install "$tmp/second" --prefix /usr >>"$tmp/log" 2>&1; } ||
	{ fail "the second build ($flags):"$'\n'"$(tail -20 "$tmp/log")"; exit 1; }
changed=$(cd "$stage" && sha256sum --quiet -c "$tmp/first" 2>/dev/null)
if [ -z "$changed" ]; then pass "the $name build installs beside the default one, which keeps every file of its own"
else fail "the $name build overwrote the default build's files:"$'\n'"$changed"; fi
for f in lib/arm-apcs-gnu/$name/libveskns.a lib/arm-apcs-gnu/pkgconfig/veskns-arm-$name.pc \
	lib/cmake/veskns/arm-apcs-gnu-$name.cmake lib/cmake/veskns/veskns-arm-$name-machine.cmake \
	lib/cmake/veskns/veskns-arm-$name-manifest.txt; do
	[ -f "$stage/usr/$f" ] || fail "the $name build did not install $f"
done
exit $status
