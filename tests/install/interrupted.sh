#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make install stopped part way, by a full disk or by Ctrl-C, leaves each
# file in the prefix whole (the bytes a whole install puts there) or
# absent, and nothing beside them; make uninstall then removes what it
# began, and make install again completes it. With room, it passes.
# usage: interrupted.sh SOURCE_DIR BUILD
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
own_mounts "$0" "$@"
src=$1 build=$2 prefix=/opt/veskns
# install DESTDIR LOG [ENV...]: make install into DESTDIR.
install() { local dest=$1 log=$2; shift 2; env "$@" make -s -C "$src" install BUILD="$build" PREFIX=$prefix DESTDIR="$dest" >"$tmp/$log" 2>&1; }
uninstall() { make -s -C "$src" uninstall BUILD="$build" PREFIX=$prefix DESTDIR="$1" >"$tmp/$2" 2>&1; }
install "$tmp/whole" whole.log || { fail "make install with room:"$'\n'"$(cat "$tmp/whole.log")"; exit 1; }
(cd "$tmp/whole" && find . ! -type d | sort) >"$tmp/whole.list"
# whole_or_absent WHAT DESTDIR: every file there is one of the whole
# install's, with its bytes, and some are missing.
whole_or_absent() {
	local what=$1 dest=$2 f bad=
	(cd "$dest" && find . ! -type d | sort) >"$tmp/got.list"
	bad=$(comm -13 "$tmp/whole.list" "$tmp/got.list")
	while IFS= read -r f; do cmp -s "$tmp/whole/$f" "$dest/$f" || bad+=" $f"; done < <(comm -12 "$tmp/whole.list" "$tmp/got.list")
	if [ -n "$bad" ]; then fail "$what: files in the prefix not as a whole install leaves them: $bad"
	elif cmp -s "$tmp/whole.list" "$tmp/got.list"; then fail "$what: every file installed: nothing stopped it"
	else pass "$what: $(wc -l <"$tmp/got.list") of $(wc -l <"$tmp/whole.list") files in place, each whole, nothing beside them"; fi
	! compgen -G "$build/install.*" || fail "$what: the build folder keeps its stage"
}
# cleared WHAT DESTDIR: make uninstall removes all it began.
cleared() {
	if ! uninstall "$2" uninstall.log; then fail "$1, then make uninstall:"$'\n'"$(cat "$tmp/uninstall.log")"
	elif [ -n "$(find "$2" ! -type d ! -name .filler)" ]; then fail "$1, then make uninstall leaves $(find "$2" ! -type d | head -3)"
	else pass "$1, then make uninstall: no file left"; fi
}

# A disk with room for some of the files: 64 KiB, where the whole install
# takes more.
mkdir -p "$tmp/full"
{ tmpfs "$tmp/full" && fill "$tmp/full" 65536; } || { fail "cannot mount a tmpfs on $tmp/full"; exit 1; }
if install "$tmp/full/stage" full.log; then fail "make install onto a full disk passed"
elif one=$(grep -v '^-- ' "$tmp/full.log" | grep -vE '^g?make(\[[0-9]+\])?: \*\*\* ') &&
	[ "$(wc -l <<<"$one")" = 1 ] && [[ $one == *"$tmp/full/stage$prefix/"* ]]; then
	pass "make install onto a full disk fails, naming the file it could not write: $one"
else fail "make install onto a full disk fails, but not in one line naming the file:"$'\n'"$(cat "$tmp/full.log")"; fi
whole_or_absent "make install onto a full disk" "$tmp/full/stage"
cleared "make install onto a full disk" "$tmp/full/stage"
install "$tmp/full/stage" full.log
rm "$tmp/full/.filler"
if install "$tmp/full/stage" again.log && (cd "$tmp/full/stage" && find . ! -type d | sort) | cmp -s "$tmp/whole.list" - &&
	uninstall "$tmp/full/stage" uninstall.log; then
	pass "make install onto a disk that filled, then with room: every file installed, and uninstalled"
else fail "make install with room after a full disk:"$'\n'"$(cat "$tmp/again.log" "$tmp/uninstall.log")"; fi

# Ctrl-C part way through a file's copy: the terminal interrupts make's
# whole process group, here from a cp on PATH, once it has written half
# of the fourth file it is given.
mkdir -p "$tmp/bin"
cat >"$tmp/bin/cp" <<EOF
#!/bin/sh
n=\$((\$(cat "$tmp/calls" 2>/dev/null || echo 0) + 1))
echo \$n >"$tmp/calls"
[ \$n = 4 ] || exec $(command -v cp) "\$@"
for to; do :; done
for from; do [ "\$from" = -p ] || break; done
head -c \$((\$(wc -c <"\$from") / 2)) "\$from" >"\$to"
kill -INT 0
sleep 10
EOF
chmod +x "$tmp/bin/cp"
if setsid -w env PATH="$tmp/bin:$PATH" make -s -C "$src" install BUILD="$build" PREFIX=$prefix DESTDIR="$tmp/int" \
	>"$tmp/int.log" 2>&1; then
	fail "make install interrupted passed:"$'\n'"$(cat "$tmp/int.log")"
elif [ "$(cat "$tmp/calls" 2>/dev/null)" = 4 ]; then
	pass "make install interrupted part way through a file fails"
else fail "make install was not interrupted (cp given $(cat "$tmp/calls" 2>/dev/null || echo no) files)"; fi
whole_or_absent "make install interrupted" "$tmp/int"
cleared "make install interrupted" "$tmp/int"
exit $status
