#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# A path that make, CMake, Meson or pkg-config cannot carry is refused by
# make in one line naming the character, before anything is configured:
# the tree's folder, BUILD, DESTDIR, PREFIX and GNU's folders, given on
# make's command line or exported. A path of the characters the README
# allows, the odd ones among them, builds and installs.
# usage: paths.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1
# The characters the README says a path may not hold, as the Makefile's
# refusal names them.
odd=('$' "'" ':' '#' '%' 'ô' '"' "\\" '(' '*' ';' ',' '=')
copy_tree "$src" "$copy" || exit 1
for c in "${odd[@]}"; do
	tree="$tmp/a${c}b/veskns"
	mkdir -p "$tmp/a${c}b" && cp -a "$copy" "$tree" || exit 1
	at=$tree refused "make in a folder holding '$c'" tree.log "holds '$c'" "cannot carry" -- make
	if [ ! -e "$tree/build" ]; then pass "make in a folder holding '$c': nothing configured"
	else fail "make in a folder holding '$c' made $tree/build"; fi
	rm -rf "$tmp/a${c}b"
done
# Each folder make takes, each way a user gives it, with one of them.
n=0
for var in BUILD DESTDIR PREFIX prefix libdir includedir mandir; do
	c=${odd[n % ${#odd[@]}]} n=$((n + 1))
	dir=/usr/local/x${c}y
	[ "$var" = BUILD ] && dir=$tmp/x${c}y
	refused "make install $var='$dir'" given.log "$var '$dir' holds '$c'" -- make install "$var=$dir"
	refused "make install, $var='$dir' exported" exported.log "$var '$dir' holds '$c'" -- env "$var=$dir" make install
done
if [ ! -e "$copy/build" ] && [ ! -e "$tmp/x\$y" ]; then pass "a refused folder: nothing configured"
else fail "a refused folder: $(ls "$copy/build" 2>&1)"; fi
# The odd characters a path may hold: the tree builds there the archives
# of a plain folder, byte for byte, installs there, and pkg-config names
# the installed header's folder.
passes "make in a plain folder" plain.log make
tree="$tmp/a+b@c~d/veskns" stage="$tmp/e+f@g~h"
mkdir -p "$tree" && copy_tree "$src" "$tree" || exit 1
at=$tree passes "make in '$tree'" make.log make
for kind in host arm; do
	if cmp -s "$copy/build/$kind/libveskns.a" "$tree/build/$kind/libveskns.a"; then
		pass "the $kind archive built in '$tree' is a plain folder's, byte for byte"
	else fail "the $kind archive built in '$tree' differs from a plain folder's"; fi
done
at=$tree passes "make install DESTDIR='$stage'" install.log make install DESTDIR="$stage" prefix=/usr
cflags=$(PKG_CONFIG_LIBDIR=$stage/usr/lib/arm-apcs-gnu/pkgconfig pkg-config --cflags veskns-arm)
dir=${cflags%% *}
if [ -f "${dir#-I}/veskns.h" ]; then pass "pkg-config in '$stage' names the header's folder"
else fail "pkg-config in '$stage' gives '$cflags', which holds no veskns.h"; fi
# An installed tree moved to a folder of a non-ASCII name: pkg-config's
# --cflags escapes it, and doc/layout.md's working form names the header.
moved=$tmp/hôme/usr
mkdir -p "${moved%/usr}" && cp -a "$stage/usr" "$moved" || exit 1
export PKG_CONFIG_LIBDIR=$moved/lib/arm-apcs-gnu/pkgconfig
if [ -f "$(pkg-config --variable=includedir veskns-arm)/veskns.h" ] &&
	[ "$(pkg-config --cflags-only-other veskns-arm)" = "$(pkg-config --cflags veskns-arm | sed 's/^-I[^ ]* //')" ]; then
	pass "moved to '$moved': pkg-config --variable=includedir names the header's folder, --cflags-only-other the rest"
else fail "moved to '$moved': includedir '$(pkg-config --variable=includedir veskns-arm)'"; fi
exit $status
