#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make dist: the release tarball holds the tree's own files under
# veskns-VERSION/: in a clone those git tracks, else those git takes for
# the tree's by .gitignore, but for build folders; names in order, owner
# and group 0, modes 644 or 755, every time the release's day, gzip naming
# no file and no time. Two runs give the same bytes, and so does make dist
# in the unpacked tarball, which has no .git, also beside what .gitignore
# names, and in the unpacked source package; a file more gives another
# tarball. A clone without a commit gives the same bytes; a CHANGELOG.md
# naming no release day is refused.
# usage: check-dist.sh SOURCE_DIR VERSION
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1 name=veskns-$2
export TZ=UTC0
unset GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE
git() { command git -c safe.directory="$src" -C "$src" "$@"; }
mkdir "$tmp/a" "$tmp/b" "$tmp/u"
# dist DIR: make dist's tarball of the source in DIR.
dist() { sh "$src/tools/dist.sh" "$src" "$1" >"$tmp/dist.log" 2>&1 || { cat "$tmp/dist.log"; exit 1; }; }
dist "$tmp/a" && dist "$tmp/b"
tarball=$tmp/a/$name.tar.gz
if cmp -s "$tarball" "$tmp/b/$name.tar.gz"; then pass "make dist twice gives the same bytes"
else fail "make dist twice gives two tarballs"; fi

# What it must hold, and when.
if [ -e "$src/.git" ]; then
	git ls-files | while IFS= read -r f; do [ ! -e "$src/$f" ] || echo "$f"; done | sort >"$tmp/want"
else
	# Unpacked from a tarball: the files git takes for the tree's own by
	# .gitignore, but for build folders.
	command git init -q "$tmp/git" && GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 command git -C "$src" \
		--git-dir="$tmp/git/.git" --work-tree="$src" ls-files --others --exclude-standard >"$tmp/listed" || exit 1
	(cd "$src" && find . -name CACHEDIR.TAG -printf '%h/\n' | sed 's|^\./||') >"$tmp/builds"
	awk 'FILENAME == ARGV[1] { b[++n] = $0; next } { for (i = 1; i <= n; i++) if (index($0, b[i]) == 1) next; print }' \
		"$tmp/builds" "$tmp/listed" | sort >"$tmp/want"
fi
# The release's day in CHANGELOG.md, at midnight UTC.
when=$(date -u -d "$(grep -m1 -x '## \[[0-9.]*\] - [0-9]*-[0-9]*-[0-9]*' "$src/CHANGELOG.md" | sed 's/.* //')" +%s) || exit 1
tar -C "$tmp/u" -xzf "$tarball" && tar --full-time --numeric-owner -tvzf "$tarball" >"$tmp/listing" || exit 1
if (cd "$tmp/u/$name" && find . ! -type d | sed 's|^\./||' | sort) | diff "$tmp/want" - >"$tmp/diff"; then
	pass "it holds the tree's $(wc -l <"$tmp/want") files under $name/"
else fail "its files are not the tree's (< the tree's, > the tarball's):"$'\n'"$(cat "$tmp/diff")"; fi
while IFS= read -r f; do cmp -s "$src/$f" "$tmp/u/$name/$f" || echo "$f"; done <"$tmp/want" >"$tmp/changed"
if [ ! -s "$tmp/changed" ]; then pass "each file as the tree holds it"; else fail "files changed in the tarball: $(cat "$tmp/changed")"; fi
stamp=$(date -d "@$when" '+%Y-%m-%d %H:%M:%S')
awk -v name="$name" -v stamp="$stamp" '
	{ path = $6; sub(/\/$/, "", path); if (NR > 1 && !(prev < path)) print "out of order: " prev " then " path; prev = path }
	$2 != "0/0" { print "owner " $2 ": " $6 }
	$4 " " $5 != stamp { print "time " $4 " " $5 ": " $6 }
	index($6, name "/") != 1 { print "outside " name "/: " $6 }
	!/^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) / { print "mode " $1 ": " $6 }' "$tmp/listing" >"$tmp/bad"
if [ ! -s "$tmp/bad" ]; then pass "names in order, owner 0/0, modes 644 or 755, every time $stamp"
else fail "its entries:"$'\n'"$(head "$tmp/bad")"; fi
while IFS= read -r f; do
	if [ -x "$src/$f" ]; then echo "-rwxr-xr-x $name/$f"; else echo "-rw-r--r-- $name/$f"; fi
done <"$tmp/want" >"$tmp/modes"
if awk '!/^d/ { print $1, $6 }' "$tmp/listing" | sort -k2 | diff <(sort -k2 "$tmp/modes") - >"$tmp/diff"; then
	pass "a file is 755 when the tree's is executable, else 644"
else fail "modes other than the tree's (< the tree's):"$'\n'"$(cat "$tmp/diff")"; fi
read -r -a head < <(od -An -tx1 -N8 "$tarball")
if [ "${head[*]:3:5}" = "00 00 00 00 00" ]; then pass "gzip names no file and no time"
else fail "gzip's header flags and time: ${head[*]:3:5}"; fi

# From the unpacked tarball, its owner (as root) and modes changed and with
# what .gitignore names beside its files; then with a file more.
tree=$tmp/u/$name
[ "$(id -u)" != 0 ] || chown -R 65534:65534 "$tree" || exit 1
chmod -R go-rwx "$tree" && chmod g+w "$tree/README.md" && mkdir -p "$tree/out/x" "$tree/debian/.debhelper" &&
	touch "$tree/out/CACHEDIR.TAG" "$tree/out/x/y" "$tree/debian/.debhelper/z" "$tree/debian/files" \
		"$tree/libveskns-dev_0_all.deb" && cp "$tarball" "$tree/veskns-0.tar.gz" || exit 1
if make -s -C "$tree" dist >"$tmp/make.log" 2>&1 && cmp -s "$tarball" "$tree/$name.tar.gz"; then
	pass "make dist in the unpacked tarball, beside build folders and make's outputs, gives the same bytes"
else fail "make dist in the unpacked tarball gives another tarball:"$'\n'"$(cat "$tmp/make.log")"; fi
echo 'a note' >"$tree/notes.txt" && touch -d "@$when" "$tree/notes.txt"
if make -s -C "$tree" dist >"$tmp/make.log" 2>&1 && ! cmp -s "$tarball" "$tree/$name.tar.gz" &&
	tar -tzf "$tree/$name.tar.gz" >"$tmp/more" && grep -qx "$name/notes.txt" "$tmp/more"; then
	pass "a file more in the tree is in the tarball"
else fail "a file more in the tree is not in the tarball:"$'\n'"$(cat "$tmp/make.log")"; fi

# The source package of the unpacked tarball, as make deb builds it
# (dpkg-source, native, keeping .gitignore), unpacked: make dist there
# gives the same bytes.
if ! command -v dpkg-source >/dev/null; then
	echo "not run: dpkg-source is not installed, so the source package is not tried"
else
	mkdir "$tmp/s" && tar -C "$tmp/s" -xzf "$tarball" && (cd "$tmp/s/$name" && dpkg-source -b . >"$tmp/source.log" 2>&1) &&
		(cd "$tmp/s" && dpkg-source -x --no-check ./*.dsc unpacked >>"$tmp/source.log" 2>&1) || exit 1
	if make -s -C "$tmp/s/unpacked" dist >"$tmp/make.log" 2>&1 && cmp -s "$tarball" "$tmp/s/unpacked/$name.tar.gz"; then
		pass "make dist in the unpacked source package gives the same bytes"
	else fail "make dist in the unpacked source package gives another tarball:"$'\n'"$(cat "$tmp/make.log")"; fi
fi

# Its files' time is the release's day: a clone without a commit is packed
# as it is with one; a CHANGELOG.md naming no release day is refused,
# saying so, and packed once it names one.
clone=$tmp/clone
copy_tree "$src" "$clone" && command git -C "$clone" init -q && command git -C "$clone" add -A || exit 1
if sh "$src/tools/dist.sh" "$clone" "$tmp/clone" >"$tmp/packed.log" 2>&1 && cmp -s "$tarball" "$clone/$name.tar.gz"; then
	pass "a clone without a commit gives the same bytes"
else fail "a clone without a commit gives another tarball:"$'\n'"$(cat "$tmp/packed.log")"; fi
rm -f "$clone/$name.tar.gz"
sed -i 's/^\(## \[[0-9.]*\]\) - .*/\1/' "$clone/CHANGELOG.md"
if sh "$src/tools/dist.sh" "$clone" "$tmp" >"$tmp/refused.log" 2>&1; then fail "make dist packed a tree whose CHANGELOG.md names no day"
elif ! grep -q 'names no release with its day' "$tmp/refused.log"; then
	fail "make dist refused a CHANGELOG.md without a day, not saying why:"$'\n'"$(cat "$tmp/refused.log")"
elif sed -i '0,/^## \[[0-9.]*\]$/s//& - 2026-12-31/' "$clone/CHANGELOG.md" &&
	sh "$src/tools/dist.sh" "$clone" "$tmp/clone" >"$tmp/packed.log" 2>&1 &&
	[ "$(tar --full-time -tvzf "$clone/$name.tar.gz" | awk '{ print $4, $5 }' | sort -u)" = "2026-12-31 00:00:00" ]; then
	pass "a CHANGELOG.md naming no release day is refused, saying so, and packed at the day once it names one"
else fail "a CHANGELOG.md with a day is not packed at it:"$'\n'"$(cat "$tmp/packed.log")"; fi
exit $status
