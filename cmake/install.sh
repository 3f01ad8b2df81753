#!/bin/sh
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make install and make uninstall. Install copies what make built, and
# notes in BUILD/installed-folders the folders it had to make. Uninstall
# removes what the trees' install manifests list (by PREFIX alone) and
# those folders once empty, so the prefix is left as it was. The files
# every build of the library shares (the header, the manual, the package's
# own modules) stay while another build's machine file is installed.
# usage: install.sh install|uninstall DESTDIR PREFIX BUILD TREE...
#   LIBDIR, INCLUDEDIR, MANDIR in the environment, for install: GNU's
#   folders, relative to PREFIX, without blanks (make gives them).
what=$1 destdir=$2 prefix=$3 build=$4
shift 4
top=$destdir$prefix
folders=$build/installed-folders

if [ "$what" = install ]; then
	for tree in "$@"; do
		[ -f "$tree/libveskns.a" ] || { echo "$tree holds no archive: run make first"; exit 1; }
	done
	# The trees' install rules take the folders from their caches, set anew
	# where they differ; that builds nothing.
	dirs="CMAKE_INSTALL_LIBDIR:PATH=${LIBDIR:?} CMAKE_INSTALL_INCLUDEDIR:PATH=${INCLUDEDIR:?}
		CMAKE_INSTALL_MANDIR:PATH=${MANDIR:?}"
	for tree in "$@"; do
		for dir in $dirs; do
			grep -qxF "$dir" "$tree/CMakeCache.txt" || { cmake $(printf -- '-D%s ' $dirs) "$tree" >/dev/null || exit 1; break; }
		done
	done
	# What the install will put there, learnt from a trial into scratch.
	probe=$(mktemp -d) || exit 1
	for tree in "$@"; do
		DESTDIR=$probe cmake --install "$tree" --prefix "$prefix" >/dev/null || { rm -rf "$probe"; exit 1; }
	done
	(cd "$probe$prefix" && find . -mindepth 1 -type d | sort -r) | while IFS= read -r dir; do
		[ -d "$top/${dir#./}" ] || echo "$top/${dir#./}"
	done >"$folders"
	rm -rf "$probe"
	for tree in "$@"; do
		DESTDIR=$destdir cmake --install "$tree" --prefix "$prefix" || exit 1
	done
	exit 0
fi

# One path a line, since a path may hold a blank.
nl='
'
mine= shared=
for tree in "$@"; do
	manifest=$tree/install_manifest.txt
	[ -f "$manifest" ] || { echo "uninstall: $tree installed nothing: run make install first"; exit 1; }
	while IFS= read -r file || [ -n "$file" ]; do
		case $file in
		"$prefix"/*) ;;
		*) echo "uninstall: $file is outside $prefix: give make install's PREFIX and DESTDIR"; exit 1 ;;
		esac
		case ${file##*/} in
		veskns.h | veskns_strcat.9 | vesknsConfig.cmake | vesknsConfigVersion.cmake | vesknsArmRank.cmake | vesknsCheck.cmake)
			shared="$shared$destdir$file$nl" ;;
		*) mine="$mine$destdir$file$nl" ;;
		esac
	done <"$manifest"
done
remove() { printf '%s' "$1" | while IFS= read -r file; do rm -f "$file"; done; }
remove "$mine"
others=$(ls "$top"/lib/cmake/veskns/veskns-*-machine.cmake 2>/dev/null)
[ -n "$others" ] || remove "$shared"
[ -f "$folders" ] && while IFS= read -r dir; do rmdir "$dir" 2>/dev/null; done <"$folders"
echo "uninstalled from $top"
