#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The install fixture: the README's command, make install PREFIX=/usr
# DESTDIR=STAGE, with make's build folder BUILD (this tree's parent); STAGE
# must then hold this tree's files and its archive as built. ALONE gets
# this tree installed by itself, for the callers that must find no archive
# of the other machine.
# usage: stage.sh SOURCE_DIR TREE STAGE ALONE MACHINE host|arm [NAME]
#   NAME: the name of an ARM build other than the default.
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1 tree=$2 stage=$3 alone=$4 machine=$5 kind=$6 name=${7:-}
lib=./usr/lib/$machine${name:+/$name} package=$kind${name:+-$name}
# The host's CMake package is in its machine's folder, the ARM builds' in
# the one every bare-metal project searches.
cmakedir=./usr/lib/cmake/veskns pc=veskns-$package header=./usr/lib/$machine/include/veskns.h
[ "$kind" = arm ] || { cmakedir=./usr/lib/$machine/cmake/veskns pc=veskns header=./usr/include/veskns.h; }
rm -rf "$stage" "$alone"
make -s -C "$src" install BUILD="$(dirname "$tree")" PREFIX=/usr DESTDIR="$stage" TREES="$(built_trees "$tree")" \
	>"$tmp/install.log" 2>&1 || { fail "make install PREFIX=/usr DESTDIR=$stage:"$'\n'"$(cat "$tmp/install.log")"; exit 1; }
DESTDIR=$alone cmake --install "$tree" --prefix /usr >"$tmp/alone.log" 2>&1 ||
	{ fail "cmake --install $tree:"$'\n'"$(cat "$tmp/alone.log")"; exit 1; }
{
	printf '%s\n' "$header" "$lib"/libveskns.a ./usr/lib/"$machine"/pkgconfig/"$pc".pc \
		./usr/share/man/man9/veskns_strcat.9 "$cmakedir/veskns-$package-manifest.txt"
	for f in veskns-$package-machine veskns-$package-noconfig veskns-$package vesknsArmRank vesknsCheck vesknsConfig \
		vesknsConfigVersion; do
		echo "$cmakedir/$f.cmake"
	done
	[ "$kind" = arm ] && printf '%s\n' "$cmakedir/arm-apcs-gnu${name:+-$name}.cmake" \
		"$cmakedir/arm-apcs-gnu${name:+-$name}-clang.cmake" "$cmakedir/arm-apcs-gnu${name:+-$name}-none-eabi.cmake" \
		./usr/lib/"$machine"/pkgconfig/"$pc"-clang.pc "$lib"/veskns-guard.ld
} | sort >"$tmp/want"
(cd "$alone" && find . -type f -o -type l | sort) >"$tmp/alone"
if diff "$tmp/want" "$tmp/alone" >"$tmp/diff"; then pass "this tree installs the header, archive, package files and manual"
else fail "this tree installs other files than the expected list:"$'\n'"$(cat "$tmp/diff")"; fi
# Its manifest lists those files, relative to the prefix, and folders below
# the prefix's own; the same bytes whatever DESTDIR was.
manifest=$cmakedir/veskns-$package-manifest.txt
if grep -v -e '^#' -e '/$' "$alone/$manifest" | sed 's|^|./usr/|' | diff - "$tmp/alone" >"$tmp/diff"; then
	pass "its manifest lists the files it installed"
else fail "its manifest lists other files:"$'\n'"$(cat "$tmp/diff")"; fi
folders=$(grep '/$' "$alone/$manifest")
bad=$(for dir in $folders; do
	[ -d "$alone/usr/$dir" ] && case $dir in include/ | lib/ | share/ | share/man/) ;; *) continue ;; esac
	echo "$dir"
done)
if [ -n "$folders" ] && [ -z "$bad" ]; then pass "its manifest's folders are its own, below the prefix's include, lib and man"
else fail "its manifest's folders include ones it did not make or the prefix's own: ${bad:-none listed}"; fi
if cmp -s "$alone/$manifest" "$stage/$manifest"; then pass "the manifest is the same under another DESTDIR"
else fail "the manifest differs between DESTDIRs: $(diff "$alone/$manifest" "$stage/$manifest")"; fi
(cd "$stage" && find . -type f -o -type l | sort) >"$tmp/files"
missing=$(comm -23 "$tmp/want" "$tmp/files")
if [ -z "$missing" ]; then pass "make install installs them"; else fail "make install leaves out:"$'\n'"$missing"; fi
if cmp -s "$tree/libveskns.a" "$stage/$lib/libveskns.a"; then
	pass "the archive make install installs is the built one"
else fail "the installed archive differs from its build"; fi
# An ARM kernel built against the stage must not reach the host's include
# folder: there, stand-ins for the C library's headers stop the compile.
if [ "$kind" = arm ]; then
	for h in "${c_library_stand_ins[@]}"; do
		echo "#error the host's include folder is on an ARM kernel's include path: $h.h" >"$stage/usr/include/$h.h"
	done
fi
exit $status
