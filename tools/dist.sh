#!/bin/sh
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make dist: the release tarball DIR/veskns-VERSION.tar.gz, every file
# under veskns-VERSION/, and its path on the last line. The tree's own
# files: in a clone, those git tracks as the working tree holds them;
# unpacked from a tarball or a source package, those git takes for the
# tree's by .gitignore, but build folders (each holds a CACHEDIR.TAG). The
# same files give the same bytes: names sorted, owner and group 0, modes
# 644 or 755, every time the release's day (CHANGELOG.md's), gzip -n.
# usage: dist.sh SOURCE_DIR DIR
#        dist.sh --list SOURCE_DIR   the tree's files, one a line
export LC_ALL=C
unset GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE GIT_OBJECT_DIRECTORY GIT_CONFIG_PARAMETERS
list_only=
[ "${1:-}" = --list ] && { list_only=1; shift; }
src=$(cd "$1" && pwd) || exit 1
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT

# git for a clone that root may be packing for its user.
git() { command git -c safe.directory="$src" -C "$src" "$@"; }
if [ -e "$src/.git" ]; then
	git ls-files >"$scratch/listed" || exit 1
	# A file deleted but not yet committed is no longer the tree's.
	while IFS= read -r f; do [ ! -e "$src/$f" ] || echo "$f"; done <"$scratch/listed" >"$scratch/files"
else
	# The files git takes for the tree's by .gitignore, git's own reading of
	# it through a repository of its own made here, with no user's or
	# system's excludes; less build folders.
	command -v git >/dev/null || { echo "dist: git reads .gitignore in a tree without git's folder: install git"; exit 1; }
	command git init -q "$scratch/git" &&
		GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 command git --git-dir="$scratch/git/.git" --work-tree="$src" \
			-C "$src" ls-files --others --exclude-standard >"$scratch/listed" || exit 1
	(cd "$src" && find . -name CACHEDIR.TAG -printf '%h/\n' | sed 's|^\./||') >"$scratch/builds"
	awk 'FILENAME == ARGV[1] { b[++n] = $0; next } { for (i = 1; i <= n; i++) if (index($0, b[i]) == 1) next; print }' \
		"$scratch/builds" "$scratch/listed" >"$scratch/files" || exit 1
fi
[ -s "$scratch/files" ] || { echo "dist: found no files of the tree in $src"; exit 1; }
if [ -n "$list_only" ]; then sort "$scratch/files"; exit 0; fi
# The release's day, CHANGELOG.md's newest, at midnight UTC: the time
# debian/changelog dates the release, which dpkg-source clamps a source
# package's files to, so that its files unpacked give these bytes again.
day=$(sed -n 's/^## \[[0-9.]*\] - \([0-9]*-[0-9]*-[0-9]*\)$/\1/p' "$src/CHANGELOG.md" | head -n 1)
{ when=$(date -u -d "$day" +%s 2>/dev/null) && [ -n "$day" ]; } ||
	{ echo "dist: CHANGELOG.md names no release with its day ('## [VERSION] - YYYY-MM-DD') to take the files' time from"; exit 1; }

version=$(sed -n 's/^project(veskns VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || { echo "dist: CMakeLists.txt names no version of veskns"; exit 1; }
name=veskns-$version out=$(cd "$2" && pwd)/veskns-$version.tar.gz || exit 1
# The files and the folders that hold them, each once, in order.
awk -F/ '{ p = "."; for (i = 1; i < NF; i++) { p = p "/" $i; print p } print "./" $0 } END { print "." }' \
	"$scratch/files" | sort -u >"$scratch/entries"
# Packed beside the tarball, tar and gzip both to succeed, then renamed:
# a failed write leaves the tarball as it was, and says why.
new=${out%/*}/.${out##*/}.new
{ err=$({ : >"$new"; } 2>&1) &&
	{ tar -C "$src" --create --format=gnu --no-recursion --verbatim-files-from -T "$scratch/entries" \
		--transform="s,^\./\?,$name/," --owner=0 --group=0 --numeric-owner --mode=a+rX,u+w,go-w --mtime=@"$when" ||
		echo "cannot pack the tree's files" >"$scratch/tar-failed"; } | gzip -9n 2>"$scratch/gzip" >"$new" &&
	[ ! -e "$scratch/tar-failed" ] && mv -f "$new" "$out"; } || {
	rm -f "$new"
	[ -n "$err" ] || err=$(cat "$scratch/tar-failed" "$scratch/gzip" 2>/dev/null | tail -n 1)
	echo "dist: cannot write $out: ${err##*: }"
	exit 1
}
echo "$out"
