#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make dist: the release tarball holds the tree's own files under
# veskns-VERSION/: in a clone those git tracks, else those git takes for
# the tree's by .gitignore, but for build folders; names in order, owner
# and group 0, modes 644 or 755, every time the last commit's, gzip naming
# no file and no time. Two runs give the same bytes, and so does make dist
# in the unpacked tarball, which has no .git, also beside what .gitignore
# names; a file more gives another tarball. A clone without a commit is
# refused until it has one.
# usage: check-dist.sh SOURCE_DIR VERSION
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
cmp -s "$tarball" "$tmp/b/$name.tar.gz" && pass "make dist twice gives the same bytes" ||
	fail "make dist twice gives two tarballs"

# What it must hold, and when.
if [ -e "$src/.git" ]; then
	git ls-files | while IFS= read -r f; do [ ! -e "$src/$f" ] || echo "$f"; done | sort >"$tmp/want"
	when=$(git log -1 --format=%ct)
else
	# Unpacked from a tarball: the files git takes for the tree's own by
	# .gitignore, but for build folders.
	command git init -q "$tmp/git" && GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 command git -C "$src" \
		--git-dir="$tmp/git/.git" --work-tree="$src" ls-files --others --exclude-standard >"$tmp/listed" || exit 1
	(cd "$src" && find . -name CACHEDIR.TAG -printf '%h/\n' | sed 's|^\./||') >"$tmp/builds"
	awk 'FILENAME == ARGV[1] { b[++n] = $0; next } { for (i = 1; i <= n; i++) if (index($0, b[i]) == 1) next; print }' \
		"$tmp/builds" "$tmp/listed" | sort >"$tmp/want"
	when=$(cd "$src" && xargs -d '\n' stat -c %Y <"$tmp/want" | sort -n | tail -n 1)
fi
tar -C "$tmp/u" -xzf "$tarball" && tar --full-time --numeric-owner -tvzf "$tarball" >"$tmp/listing" || exit 1
(cd "$tmp/u/$name" && find . ! -type d | sed 's|^\./||' | sort) | diff "$tmp/want" - >"$tmp/diff" &&
	pass "it holds the tree's $(wc -l <"$tmp/want") files under $name/" ||
	fail "its files are not the tree's (< the tree's, > the tarball's):"$'\n'"$(cat "$tmp/diff")"
while IFS= read -r f; do cmp -s "$src/$f" "$tmp/u/$name/$f" || echo "$f"; done <"$tmp/want" >"$tmp/changed"
[ ! -s "$tmp/changed" ] && pass "each file as the tree holds it" || fail "files changed in the tarball: $(cat "$tmp/changed")"
stamp=$(date -d "@$when" '+%Y-%m-%d %H:%M:%S')
awk -v name="$name" -v stamp="$stamp" '
	{ path = $6; sub(/\/$/, "", path); if (NR > 1 && !(prev < path)) print "out of order: " prev " then " path; prev = path }
	$2 != "0/0" { print "owner " $2 ": " $6 }
	$4 " " $5 != stamp { print "time " $4 " " $5 ": " $6 }
	index($6, name "/") != 1 { print "outside " name "/: " $6 }
	!/^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) / { print "mode " $1 ": " $6 }' "$tmp/listing" >"$tmp/bad"
[ ! -s "$tmp/bad" ] && pass "names in order, owner 0/0, modes 644 or 755, every time $stamp" ||
	fail "its entries:"$'\n'"$(head "$tmp/bad")"
while IFS= read -r f; do
	if [ -x "$src/$f" ]; then echo "-rwxr-xr-x $name/$f"; else echo "-rw-r--r-- $name/$f"; fi
done <"$tmp/want" >"$tmp/modes"
awk '!/^d/ { print $1, $6 }' "$tmp/listing" | sort -k2 | diff <(sort -k2 "$tmp/modes") - >"$tmp/diff" &&
	pass "a file is 755 when the tree's is executable, else 644" ||
	fail "modes other than the tree's (< the tree's):"$'\n'"$(cat "$tmp/diff")"
read -r -a head < <(od -An -tx1 -N8 "$tarball")
[ "${head[*]:3:5}" = "00 00 00 00 00" ] && pass "gzip names no file and no time" ||
	fail "gzip's header flags and time: ${head[*]:3:5}"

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

# A clone without a commit has no time for the files: refused, until one.
clone=$tmp/clone
copy_tree "$src" "$clone" && command git -C "$clone" init -q && command git -C "$clone" add -A || exit 1
if sh "$src/tools/dist.sh" "$clone" "$tmp" >"$tmp/refused.log" 2>&1; then fail "make dist packed a clone without a commit"
elif ! grep -q 'has no commit' "$tmp/refused.log"; then fail "make dist refused a clone without a commit, not saying why:"$'\n'"$(cat "$tmp/refused.log")"
elif command git -C "$clone" -c user.name=veskns -c user.email=veskns@veskns.invalid commit -qm one &&
	sh "$src/tools/dist.sh" "$clone" "$tmp" >"$tmp/packed.log" 2>&1; then
	pass "a clone without a commit is refused, saying so, and packed once it has one"
else fail "a clone with a commit is not packed:"$'\n'"$(cat "$tmp/packed.log")"; fi
exit $status
