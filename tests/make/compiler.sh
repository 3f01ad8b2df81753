#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# CC or CXX naming a compiler that is not GCC, or GCC for ARM, is refused
# before anything is built, by make and by a configure of the host preset,
# as an editor runs it (CMake's message, which it wraps); for CC naming
# another compiler, both then pass once CC and CXX are unset.
# usage: compiler.sh SOURCE_DIR CC|CXX other|arm
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1 var=$2 kind=$3 none=$tmp/unbuilt
case $kind in
other)
	value=$tmp/bin/other-cc
	mkdir -p "$tmp/bin" && printf '#!/bin/sh\necho "other-cc 1.0, not a GNU compiler"\n' >"$value" &&
		chmod +x "$value" ;;
arm) value=arm-linux-gnueabi-gcc && [ "$var" = CXX ] && value=arm-linux-gnueabi-g++ ;;
esac
copy_tree "$src" "$copy" || exit 1
refused "make $var=$value" cc.log "$var" "$value" -- make "$var=$value" BUILD="$none"
refused "make, $var=$value exported" cc.log "$var" "$value" -- env "$var=$value" make BUILD="$none"
refused "make, $var=$value exported, colour forced" cc.log "$var" "$value" -- \
	env "$var=$value" CLICOLOR_FORCE=1 CMAKE_COLOR_DIAGNOSTICS=ON make BUILD="$none"
grep -q $'\e' "$tmp/cc.log" && fail "make, colour forced: its refusal holds escape codes"
if run_in "$copy" preset.log env "$var=$value" cmake --preset host -B "$tmp/preset"; then
	fail "cmake --preset host, $var=$value exported: not refused"; said preset.log "cmake --preset host"
elif grep -qF "$var='$value'" "$tmp/preset.log"; then pass "cmake --preset host, $var=$value exported: refused"
else fail "cmake --preset host, $var=$value exported: refused, not naming it"; said preset.log "cmake --preset host"; fi
if [ ! -e "$none/host/libveskns.a" ] && [ ! -e "$none/arm" ]; then pass "a refused compiler: nothing built"
else fail "a refused compiler: $(ls "$none" "$none/host")"; fi
if [ "$var $kind" = "CC other" ]; then
	passes "make once CC and CXX are unset" none.log make BUILD="$none"
	passes "cmake --preset host once CC and CXX are unset" preset.log cmake --preset host -B "$tmp/preset"
fi
exit $status
