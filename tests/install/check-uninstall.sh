#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make uninstall after make install leaves a prefix as it was: what else
# it holds untouched, its own folders kept even when empty; with another
# build still installed there (here the host tree, the ARM tree alone
# uninstalled), the files they share stay and that build's callers still
# build and run. Run again, it is refused, and changes nothing.
# The README's home-folder install, run as it stands with HOME a scratch
# folder, puts the manual where man finds it.
# With MULTI, a prefix that holds this build and another ARM build NAME,
# built with ARM_FLAGS: uninstalling this one there leaves the other's
# callers linking.
# usage: check-uninstall.sh SOURCE_DIR BUILD [MULTI NAME ARM_FLAGS]
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1 build=$2 multi=${3:-} name=${4:-} flags=${5:-}
stage=$tmp/stage prefix=/opt/veskns
mkdir -p "$stage$prefix/include" "$stage$prefix/lib/cmake/other" "$stage$prefix/share/man" &&
	echo kept >"$stage$prefix/include/other.h" && echo kept >"$stage$prefix/lib/cmake/other/otherConfig.cmake"
snapshot() { (cd "$stage" && find . | sort); }
snapshot >"$tmp/before"
{ make -s -C "$src" install BUILD="$build" PREFIX=$prefix DESTDIR="$stage" >"$tmp/log" 2>&1 &&
	make -s -C "$src" uninstall BUILD="$build" PREFIX=$prefix DESTDIR="$stage" >>"$tmp/log" 2>&1; } ||
	{ fail "make install, then make uninstall:"$'\n'"$(cat "$tmp/log")"; exit 1; }
if snapshot | cmp -s "$tmp/before" -; then
	pass "make uninstall leaves the prefix as make install found it"
else
	fail "make uninstall leaves the prefix otherwise than make install found it:"$'\n'"$(snapshot | diff "$tmp/before" -)"
fi
nothing="uninstall: nothing of this build is installed in $stage$prefix"
if make -s -C "$src" uninstall BUILD="$build" PREFIX=$prefix DESTDIR="$stage" >"$tmp/log" 2>&1; then
	fail "make uninstall of what is not installed was not refused"
elif grep -qF "$nothing" "$tmp/log" && snapshot | cmp -s "$tmp/before" -; then
	pass "make uninstall again is refused, saying: $nothing, and changes nothing"
else
	fail "make uninstall again, refused otherwise:"$'\n'"$(cat "$tmp/log")"
fi

{ make -s -C "$src" install BUILD="$build" PREFIX=$prefix DESTDIR="$stage" >"$tmp/log" 2>&1 &&
	sh "$src/tools/install.sh" uninstall "$stage" $prefix "$build" "$build/arm" >>"$tmp/log" 2>&1; } ||
	{ fail "make install, then the ARM tree uninstalled:"$'\n'"$(cat "$tmp/log")"; exit 1; }
if [ ! -e "$stage$prefix/lib/arm-apcs-gnu" ]; then pass "the ARM build's files are gone"
else fail "the ARM build left $(cd "$stage$prefix" && find lib/arm-apcs-gnu)"; fi
unset CC CXX
if cmake -S "$src/tests/caller/host" -B "$tmp/caller" -DCMAKE_PREFIX_PATH="$stage$prefix" >"$tmp/log" 2>&1 &&
	cmake --build "$tmp/caller" >>"$tmp/log" 2>&1 && "$tmp/caller/consumer" >>"$tmp/log" 2>&1; then
	pass "the host build's callers still build and run"
else
	fail "the host build's callers no longer build or run:"$'\n'"$(tail -20 "$tmp/log")"
fi
code "$src/README.md" "home install" >"$tmp/home.sh"
mkdir "$tmp/home"
if [ -s "$tmp/home.sh" ] && (cd "$src" && HOME=$tmp/home MAKEFLAGS="-s BUILD=$build" MANPAGER=cat bash -e "$tmp/home.sh") \
	>"$tmp/man.out" 2>&1 && grep -q 'veskns_strcat' "$tmp/man.out"; then
	pass "the README's home-folder install, as written, gives man the manual"
else
	fail "the README's home-folder install, as written:"$'\n'"$(cat "$tmp/home.sh")"$'\n'"$(tail -20 "$tmp/man.out")"
fi
if (cd "$src" && HOME=$tmp/home make -s uninstall BUILD="$build" PREFIX="$tmp/home/.local") >/dev/null 2>&1 &&
	[ -z "$(find "$tmp/home" -type f)" ]; then pass "make uninstall empties the home folder again"
else fail "make uninstall leaves in the home folder: $(find "$tmp/home" -type f)"; fi
if [ -n "$multi" ]; then
	# A copy of it: what the prefix holds is all make uninstall needs.
	cp -a "$multi" "$tmp/multi"
	make -s -C "$src" uninstall BUILD="$build" PREFIX=/usr DESTDIR="$tmp/multi" >"$tmp/log" 2>&1 ||
		fail "make uninstall beside the $name build:"$'\n'"$(cat "$tmp/log")"
	kept=$tmp/multi/usr
	if [ ! -e "$kept/lib/arm-apcs-gnu/libveskns.a" ] && [ -f "$kept/lib/arm-apcs-gnu/$name/libveskns.a" ] &&
		[ -f "$kept/lib/arm-apcs-gnu/include/veskns.h" ] && [ -f "$kept/lib/cmake/veskns/vesknsConfig.cmake" ]; then
		pass "uninstalled beside the $name build, which keeps its files and the shared ones"
	else fail "uninstalled beside the $name build: $(cd "$kept" && find . -type f | sort | tr '\n' ' ')"; fi
	code "$src/doc/kernels.md" "make lines" "make pkg-config" >"$tmp/veskns.mk"
	mkdir "$tmp/kernel"
	# The Makefile's arm-linux-gnueabi-gcc, or arm-none-eabi-gcc where the
	# test's configure found none (ARM_LINUX_GCC empty).
	compilers=()
	[ -n "${ARM_LINUX_GCC+set}" ] && [ -z "$ARM_LINUX_GCC" ] &&
		compilers=(CC=arm-none-eabi-gcc CXX=arm-none-eabi-g++ LD=arm-none-eabi-ld)
	if make -s -C "$tmp/kernel" -f "$src/tests/caller/kernel/Makefile" VESKNS_LINES="$tmp/veskns.mk" VESKNS="$kept" \
		VESKNS_BUILD="$name" ARCH="$(grep -oE -- '-m(arch|cpu)=[^ ]+' <<<"$flags")" THUMB_KERNEL=1 "${compilers[@]}" \
		>"$tmp/log" 2>&1; then
		pass "the $name build's Thumb kernel still links"
	else fail "the $name build's Thumb kernel no longer links:"$'\n'"$(tail -20 "$tmp/log")"; fi
fi
exit $status
