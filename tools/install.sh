#!/bin/sh
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make install and make uninstall. Install copies what make built; each
# tree's install leaves its manifest in the prefix (vesknsManifest). Uninstall
# works from the manifests alone, so it needs no build folder: it removes
# each file the trees' manifests list and no other build's does, then
# their folders once empty (doc/layout.md). A tree's manifest is the one
# its cache names; with the tree gone (make clean), a scratch configure of
# that tree, with ARM_FLAGS as make was given it, names it.
# usage: install.sh install|uninstall DESTDIR PREFIX BUILD TREE...
#   BUILD: make's build folder, which holds the trees; install stages
#   its files there while it runs, and nothing more is kept there.
#   LIBDIR, INCLUDEDIR, MANDIR in the environment: GNU's folders, relative
#   to PREFIX, without blanks (make gives them; GNU's own by default).
what=$1 destdir=$2 prefix=$3
LIBDIR=${LIBDIR:-lib} INCLUDEDIR=${INCLUDEDIR:-include} MANDIR=${MANDIR:-share/man}
dirs="CMAKE_INSTALL_LIBDIR:PATH=$LIBDIR CMAKE_INSTALL_INCLUDEDIR:PATH=$INCLUDEDIR CMAKE_INSTALL_MANDIR:PATH=$MANDIR"

# Lists of paths, one a line, since a path may hold a blank; sorted
# alike for comm.
export LC_ALL=C
build=$4
shift 4
top=$destdir$prefix

# Install: each tree's install rules run into a stage in the build folder,
# so that what CMake writes, and any failure of it, stays there; then the
# trees' manifests, then every file they list, go into the prefix. Each
# is copied to a temporary name beside it and renamed into place, so that
# a full disk or an interruption leaves every file whole or absent, and
# make uninstall, working from the manifests, removes whatever it began.
if [ "$what" = install ]; then
	for tree in "$@"; do
		[ -f "$tree/libveskns.a" ] || { echo "$tree holds no archive: run make first"; exit 1; }
	done
	# The trees' install rules take the folders from their caches, set anew
	# where they differ; that builds nothing.
	for tree in "$@"; do
		for dir in $dirs; do
			# shellcheck disable=SC2046,SC2086 # a -D word a folder, none with a blank (the Makefile refuses one)
			grep -qxF "$dir" "$tree/CMakeCache.txt" || { cmake $(printf -- '-D%s ' $dirs) "$tree" >/dev/null || exit 1; break; }
		done
	done
	work=$(mkdir -p "$build" && cd "$build" && mktemp -d "$PWD/install.XXXXXX") || exit 1
	stage=$work/stage new=
	trap 'rm -rf "$work"; [ -z "$new" ] || rm -f "$new"' EXIT
	trap 'exit 130' INT
	trap 'exit 143' TERM
	trap 'exit 129' HUP
	trap 'exit 141' PIPE
	: >"$work/manifests"
	for tree in "$@"; do
		DESTDIR=$stage cmake --install "$tree" --prefix "$prefix" >"$work/log" 2>&1 || { grep -v '^-- ' "$work/log"; exit 1; }
		sed -n 's/^VESKNS_MANIFEST:INTERNAL=//p' "$tree/CMakeCache.txt" >>"$work/manifests"
	done
	while IFS= read -r rel; do grep -v -e '^#' -e '/$' "$stage$prefix/$rel"; done <"$work/manifests" | sort -u >"$work/files"
	# put FILE: FILE, relative to the prefix, from the stage into place.
	put() {
		to=$top/$1
		if cmp -s "$stage$prefix/$1" "$to"; then echo "-- Up-to-date: $to"; return 0; fi
		echo "-- Installing: $to"
		new=$(dirname "$to")/.${to##*/}.veskns-new
		{ mkdir -p "$(dirname "$to")" 2>"$work/error" && cp -p "$stage$prefix/$1" "$new" 2>"$work/error" &&
			mv -f "$new" "$to" 2>"$work/error"; } || {
			rm -f "$new"
			echo "install: cannot write $to: $(sed -n '$s/.*: //p' "$work/error"): make install stopped; make uninstall removes what it put there"
			exit 1
		}
		new=
	}
	while IFS= read -r rel; do put "$rel"; done <"$work/manifests"
	while IFS= read -r file; do grep -qxF "$file" "$work/manifests" || put "$file"; done <"$work/files"
	exit 0
fi

src=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
# manifest TREE: the manifest TREE installs, relative to the prefix; a
# tree that is gone is configured again as make does, by its name (host
# or arm, the preset).
manifest() {
	cache=$1/CMakeCache.txt
	if [ ! -f "$cache" ]; then
		kind=${1##*/}
		# shellcheck disable=SC2046,SC2086 # a -D word a folder, as above
		cmake -S "$src" --preset "$kind" -B "$scratch/$kind" -DVESKNS_TESTS=OFF -DVESKNS_BENCH=OFF \
			-DVESKNS_ARM_FLAGS="${ARM_FLAGS:-}" $(printf -- '-D%s ' $dirs) >"$scratch/log" 2>&1 ||
			{ cat "$scratch/log"; echo "uninstall: cannot tell what the $kind tree installs"; return 1; }
		cache=$scratch/$kind/CMakeCache.txt
	fi
	sed -n 's/^VESKNS_MANIFEST:INTERNAL=//p' "$cache"
}
# entries LIST: the lines of the manifests LIST names, but comments.
entries() { while IFS= read -r m; do grep -v '^#' "$m"; done <"$1"; }

: >"$scratch/mine"
for tree in "$@"; do
	rel=$(manifest "$tree") || { echo "$rel"; exit 1; }
	[ ! -f "$top/$rel" ] || echo "$top/$rel" >>"$scratch/mine"
done
[ -s "$scratch/mine" ] ||
	{ echo "uninstall: nothing of this build is installed in $top: give make install's PREFIX and DESTDIR"; exit 1; }
for m in "$top/$LIBDIR"/cmake/veskns/veskns-*-manifest.txt "$top/$LIBDIR"/*/cmake/veskns/veskns-*-manifest.txt; do
	[ ! -f "$m" ] || grep -qxF "$m" "$scratch/mine" || echo "$m"
done >"$scratch/others"
# What another build's manifest lists stays, and so do its folders.
entries "$scratch/mine" | sort -u >"$scratch/listed"
entries "$scratch/others" | sort -u >"$scratch/kept"
# A file's temporary name too, which an install killed outright can leave.
grep -v '/$' "$scratch/listed" | comm -23 - "$scratch/kept" | while IFS= read -r file; do
	rm -f "$top/$file" "$(dirname "$top/$file")/.${file##*/}.veskns-new"
done
grep '/$' "$scratch/listed" | sort -r | while IFS= read -r dir; do rmdir "$top/$dir" 2>/dev/null; done
# A prefix that holds no file now held the library alone: the folders
# above the library's own, the prefix's include/, lib/ and share/man/, go
# too once empty. Any other prefix keeps them.
if [ -z "$(find "$top" ! -type d -print -quit)" ]; then
	awk -F/ '{ p = ""; for (i = 1; i < NF - ($NF == ""); i++) { p = p $i "/"; print p } }' "$scratch/listed" |
		sort -u | comm -23 - "$scratch/listed" | sort -r | while IFS= read -r dir; do rmdir "$top/$dir" 2>/dev/null; done
fi
echo "uninstalled from $top"
