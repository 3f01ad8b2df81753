#!/bin/sh
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make dist: the release tarball DIR/veskns-VERSION.tar.gz, every file
# under veskns-VERSION/, and its path on the last line. The tree's own
# files: in a clone, those git tracks as the working tree holds them;
# unpacked from a tarball, every file but build folders (each holds a
# CACHEDIR.TAG) and what .gitignore names. The same files give the same
# bytes: names sorted, owner and group 0, modes 644 or 755, every time the
# last commit's (in an unpacked tarball the newest file's, which is that
# commit's as the tarball set it), gzip -n.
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
	# .gitignore read as git reads its simple lines: a pattern with a slash
	# but at its end is anchored at the top, one without matches at any
	# depth; a trailing slash names a folder; * and ? stop at a slash.
	(cd "$src" && find . -type d -exec test -e {}/CACHEDIR.TAG \; -prune -o ! -type d -print | sed 's|^\./||') |
		awk -v ignore="$src/.gitignore" '
		BEGIN {
			while ((getline p <ignore) > 0) {
				if (p ~ /^#/ || p ~ /^[[:space:]]*$/) continue
				dir = sub(/\/$/, "", p)
				anchored = p ~ /\//
				sub(/^\//, "", p)
				gsub(/\./, "\\.", p); gsub(/\*/, "[^/]*", p); gsub(/\?/, "[^/]", p)
				re[++n] = (anchored ? "^" : "(^|/)") p (dir ? "/" : "(/|$)")
			}
		}
		{ for (i = 1; i <= n; i++) if ($0 ~ re[i]) next; print }' >"$scratch/files" || exit 1
fi
[ -s "$scratch/files" ] || { echo "dist: found no files of the tree in $src"; exit 1; }
if [ -n "$list_only" ]; then sort "$scratch/files"; exit 0; fi
if [ -e "$src/.git" ]; then
	when=$(git log -1 --format=%ct 2>/dev/null)
else
	when=$(cd "$src" && tr '\n' '\0' <"$scratch/files" | xargs -0 stat -c %Y | sort -n | tail -n 1)
fi
[ -n "$when" ] || { echo "dist: the clone in $src has no commit to take the files' time from"; exit 1; }

version=$(sed -n 's/^project(veskns VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || { echo "dist: CMakeLists.txt names no version of veskns"; exit 1; }
name=veskns-$version out=$(cd "$2" && pwd)/veskns-$version.tar.gz || exit 1
# The files and the folders that hold them, each once, in order.
awk -F/ '{ p = "."; for (i = 1; i < NF; i++) { p = p "/" $i; print p } print "./" $0 } END { print "." }' \
	"$scratch/files" | sort -u >"$scratch/entries"
# Packed beside the tarball, tar and gzip both to succeed, then renamed:
# a failed write leaves the tarball as it was, and says why.
new=${out%/*}/.${out##*/}.new
err=$({ : >"$new"; } 2>&1) &&
	{ tar -C "$src" --create --format=gnu --no-recursion --verbatim-files-from -T "$scratch/entries" \
		--transform="s,^\./\?,$name/," --owner=0 --group=0 --numeric-owner --mode=a+rX,u+w,go-w --mtime=@"$when" ||
		echo "cannot pack the tree's files" >"$scratch/tar-failed"; } | gzip -9n 2>"$scratch/gzip" >"$new" &&
	[ ! -e "$scratch/tar-failed" ] && mv -f "$new" "$out" || {
	rm -f "$new"
	[ -n "$err" ] || err=$(cat "$scratch/tar-failed" "$scratch/gzip" 2>/dev/null | tail -n 1)
	echo "dist: cannot write $out: ${err##*: }"
	exit 1
}
echo "$out"
