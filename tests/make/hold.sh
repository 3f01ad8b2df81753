#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# One run at a time in a build folder: of two make check at once in one
# tree, the second waits, saying so in one line, until the first ends,
# and both pass; make check alone says nothing of it, and a make of the
# same folder within it (make docs's docs-blocks, the install fixtures'
# make install) goes ahead. CMake builds nothing here and the trees'
# tests are a ctest on PATH that records each run, the first run's
# waiting for a word from this script.
# usage: hold.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1 copy=$tmp/veskns
mkdir -p "$tmp/bin" && copy_tree "$src" "$copy" || exit 1
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/cmake"
cat >"$tmp/bin/ctest" <<EOF
#!/bin/sh
case " \$* " in *" -N "*) exit 0 ;; *" -L docs "*) echo "docs-blocks \$RUN" >>"$tmp/calls"; exit 0 ;; esac
echo "start \$RUN" >>"$tmp/calls"
[ "\$RUN" != first ] || [ -e "$tmp/went" ] || { read -r word <"$tmp/go" && : >"$tmp/went"; }
if [ "\$RUN" = alone ]; then
	make -s -C "$copy" docs-blocks || exit 1
	make -s -C "$copy" install DESTDIR="$tmp/stage" || :
fi
echo "end \$RUN" >>"$tmp/calls"
EOF
chmod +x "$tmp/bin/cmake" "$tmp/bin/ctest" && mkfifo "$tmp/go" || exit 1
# Each tree's list of writers, none of which writes: docs-blocks copies
# nothing.
for tree in host arm; do
	mkdir -p "$copy/build/$tree/tests" && echo 'some.writer|README.md:figures' >"$copy/build/$tree/tests/writers.txt" || exit 1
done
export PATH=$tmp/bin:$PATH
waiting="another run of make holds the build folder build: waiting for it to end"
# until_seen FILE TEXT: FILE holds TEXT, within a minute.
until_seen() { local n; for n in $(seq 600); do grep -qF "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done; return 1; }

(cd "$copy" && RUN=first make check >"$tmp/first.log" 2>&1; echo $? >"$tmp/first.rc") &
until_seen "$tmp/calls" "start first" || { fail "the first make check never ran its tests"; cat "$tmp/first.log"; exit 1; }
(cd "$copy" && RUN=second make check >"$tmp/second.log" 2>&1; echo $? >"$tmp/second.rc") &
if until_seen "$tmp/second.log" "$waiting"; then pass "the second make check says it waits: $waiting"
else fail "the second make check does not say it waits"; cat "$tmp/second.log"; fi
echo go >"$tmp/go"
wait
if [ "$(cat "$tmp/first.rc")" = 0 ] && [ "$(cat "$tmp/second.rc")" = 0 ]; then pass "both pass"
else fail "the first or the second failed:"; cat "$tmp/first.log" "$tmp/second.log"; fi
# Each tree's tests, first's and then second's, never at once.
if printf '%s\n' "start first" "end first" "start first" "end first" "start second" "end second" "start second" "end second" |
	cmp -s - "$tmp/calls"; then pass "the second ran its tests after the first had ended"
else fail "the runs' tests overlapped:"$'\n'"$(cat "$tmp/calls")"; fi
if [ "$(grep -cF "$waiting" "$tmp/second.log")" = 1 ] && grep -vF "$waiting" "$tmp/second.log" | cmp -s - "$tmp/first.log"; then
	pass "the first says nothing of it, the second that one line more"
else fail "make check printed more:"$'\n'"$(cat "$tmp/first.log" "$tmp/second.log")"; fi

: >"$tmp/calls"
if ! (cd "$copy" && RUN=alone timeout 120 make check) >"$tmp/alone.log" 2>&1; then
	fail "make check alone, with a make of the same folder within it:"$'\n'"$(cat "$tmp/alone.log")"
elif grep -qF "$waiting" "$tmp/alone.log"; then fail "make check alone waits:"$'\n'"$(cat "$tmp/alone.log")"
elif ! grep -qx "docs-blocks alone" "$tmp/calls" || ! grep -q 'run make first' "$tmp/alone.log"; then
	fail "the makes within make check did not run:"$'\n'"$(cat "$tmp/alone.log" "$tmp/calls")"
else pass "make check alone, and the makes of its folder within it, go ahead without a word of waiting"; fi
exit $status
