#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# A TMPDIR that takes no file, a full file system here, is named in one
# line by make, by its install, uninstall and proof, and by every test's
# script (tests/lib/lib.sh), before a tool's failure to write there reads
# as its own: the proof never goes on to fetch its tools. A TMPDIR with
# room lets them through.
# usage: scratch.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1
said_full="TMPDIR '$tmp/full' takes no file"
copy_tree "$src" "$copy" && mkdir -p "$tmp/full" "$tmp/room" || exit 1
# full COMMAND...: COMMAND with TMPDIR a full file system of its own, in
# a mount namespace of a private user namespace.
full() {
	# shellcheck disable=SC2016 # the inner shell's $1
	unshare -rm bash -c 'mount -t tmpfs -o size=64k veskns "$1" && { head -c 1M /dev/zero >"$1/fill"; } 2>/dev/null
		dir=$1; shift; TMPDIR=$dir "$@"' full "$tmp/full" "$@"
}
if ! full true >"$tmp/unshare.log" 2>&1; then
	echo "not run: no full file system can be made here: $(head -n 1 "$tmp/unshare.log")"
	exit 77
fi
for target in all install uninstall prove; do
	refused "make $target, TMPDIR full" full.log "$said_full" -- full make $target
done
if [ ! -e "$copy/build" ]; then pass "TMPDIR full: nothing configured"; else fail "TMPDIR full: $copy/build made"; fi
# The proof, as CTest runs it, and the test library itself.
for script in tests/proof/prove.sh tests/lib/lib.sh; do
	command=("$copy/tests/proof/prove.sh" "$copy")
	# shellcheck disable=SC2016 # the inner shell's $1
	[ $script = tests/lib/lib.sh ] && command=(bash -c '. "$1" && pass ran' lib "$copy/tests/lib/lib.sh")
	refused "$script, TMPDIR full" script.log "$said_full" -- full "${command[@]}"
	if grep -qiE 'fetch|Debian 12' "$tmp/script.log"; then fail "$script, TMPDIR full, fetches: $(cat "$tmp/script.log")"; fi
done
# With room.
if run_in "$copy" room.log env TMPDIR="$tmp/room" bash -c '. tests/lib/lib.sh && pass ran' && grep -qx 'ok: ran' "$tmp/room.log"; then
	pass "a test's script, TMPDIR with room: runs"
else fail "a test's script, TMPDIR with room"; said room.log lib.sh; fi
refused "make uninstall, TMPDIR with room: its own refusal" room.log "nothing of this build is installed" -- \
	env TMPDIR="$tmp/room" make uninstall DESTDIR="$tmp/stage"
exit $status
