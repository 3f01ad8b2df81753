#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Every write of make docs, make bench and make dist is checked: in a
# tree mounted read-only, or on a full disk, each fails, naming the file
# it could not write, and leaves the documents (the tarball) as they
# were, with nothing beside them; so does make bench when gnuplot fails.
# In a tree that can be written, each passes. make docs's writes are its
# copying of what a writer wrote (tools/docs.sh --copy); make bench's run
# is of stand-in programs, whose figures meet the targets.
# usage: writes.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
own_mounts "$0" "$@"
src=$1
mkdir -p "$tmp/bin" "$tmp/host" "$tmp/arm" || exit 1
for name in ours loop libc; do for d in 0 64; do for s in 0 64; do
	echo "\"$name/$d/$s\_min\",7,5.0,5.0,ns,"
done; done; done | tr -d '\134' >"$tmp/host.csv"
printf '#!/bin/sh\ncat %s\n' "$tmp/host.csv" >"$tmp/bin/host_bench"
# shellcheck disable=SC2016 # the stub's own expansions
printf '#!/bin/sh\n[ "$1" = --stated ] && { echo 10 2 3; exit; }\necho $((10 + 2 * $2 + 3 * $3)) 0\n' >"$tmp/bin/count"
printf '#!/bin/sh\nexit 1\n' >"$tmp/bin/gnuplot"
chmod +x "$tmp/bin/host_bench" "$tmp/bin/count" "$tmp/bin/gnuplot"
echo "host_bench=$tmp/bin/host_bench" >"$tmp/host/bench.env"
printf 'count=%s\nimage=%s\n' "$tmp/bin/count" "$tmp/image" >"$tmp/arm/bench.env"
documents="bench/README.md bench/strcat.svg"
printf 'before\n<!-- x -->\nold\n<!-- end x -->\nafter\n' >"$tmp/doc.md"
# shellcheck disable=SC2016 # Markdown's fences
printf '```\nnew\n```\n' >"$tmp/block"
# A tree whose writer some.writer wrote doc.md's block x.
mkdir -p "$tmp/tree/tests/written/doc.md" && printf 'some.writer|doc.md:x\n' >"$tmp/tree/tests/writers.txt" || exit 1

# fresh_tree DIR: a copy of the tree in DIR, and what it holds (names and bytes).
fresh_tree() { copy_tree "$src" "$1" && snapshot "$1" >"$1.before"; }
snapshot() { (cd "$1" && find . -type f ! -name .filler -exec md5sum {} + | sort -k 2); }
# as_was WHAT DIR: DIR holds what it held, nothing more.
as_was() {
	if snapshot "$2" | cmp -s "$2.before" -; then pass "$1: every file as it was, none beside them"
	else fail "$1: files changed:"$'\n'"$(snapshot "$2" | diff "$2.before" -)"; fi
}
# failed_naming WHAT DIR LOG NAME: LOG, of a run that failed, names NAME.
failed_naming() {
	if grep -qF "$4" "$tmp/$3"; then pass "$1: fails, naming $4: $(grep -F "$4" "$tmp/$3" | head -n 1)"
	else fail "$1: fails, not naming $4:"; sed 's/^/  | /' "$tmp/$3"; fi
}
# docs DIR: make docs's copying of the block into DIR/doc.md.
docs() {
	cp "$tmp/block" "$tmp/tree/tests/written/doc.md/x" && bash "$1/tools/docs.sh" --copy --top="$1" "$tmp/tree" >"$tmp/docs.log" 2>&1
}
bench() { (cd "$1" && PATH=$2:$PATH bench/run.sh "$tmp/host" "$tmp/arm") >"$tmp/bench.log" 2>&1; }
dist() { make -s -C "$1" dist >"$tmp/dist.log" 2>&1; }

# HOW|WHERE: each writing into a tree that can be written, one mounted
# read-only, one on a full disk.
for row in "writable|$tmp/w" "read-only|$tmp/ro" "full|$tmp/full"; do
	IFS='|' read -r how at <<<"$row"
	mkdir -p "$at" || exit 1
	[ "$how" != full ] || tmpfs "$at" || { fail "cannot mount a tmpfs on $at"; exit 1; }
	fresh_tree "$at/veskns" && cp "$tmp/doc.md" "$at/veskns/doc.md" && snapshot "$at/veskns" >"$at/veskns.before" || exit 1
	case $how in read-only) read_only "$at/veskns" ;; full) fill "$at" ;; esac || { fail "$how: cannot mount"; exit 1; }
	if [ "$how" = writable ]; then
		if docs "$at/veskns" && [ "$(block "$at/veskns/doc.md" x)" = "$(cat "$tmp/block")" ]; then
			pass "make docs's writing into a tree that can be written"
		else fail "make docs's writing into a tree that can be written:"; cat "$tmp/docs.log"; fi
		snapshot "$at/veskns" >"$at/veskns.before"
		if bench "$at/veskns" "" && grep -qx 'written: bench/README.md and bench/strcat.svg' "$tmp/bench.log" &&
			[ "$(snapshot "$at/veskns" | diff "$at/veskns.before" - | grep -c "^>")" = 2 ]; then
			pass "make bench in a tree that can be written writes $documents"
		else fail "make bench in a tree that can be written:"; cat "$tmp/bench.log"; fi
		if dist "$at/veskns" && tar -tzf "$at/veskns/veskns-"*.tar.gz >/dev/null; then pass "make dist in a tree that can be written"
		else fail "make dist in a tree that can be written:"; cat "$tmp/dist.log"; fi
		# gnuplot failing, on a fresh copy.
		rm -rf "$at/veskns" && fresh_tree "$at/veskns" || exit 1
		if bench "$at/veskns" "$tmp/bin"; then fail "make bench passed when gnuplot failed"
		else failed_naming "make bench when gnuplot fails" "$at/veskns" bench.log "gnuplot drew no picture"; fi
		as_was "make bench when gnuplot fails" "$at/veskns"
		continue
	fi
	# shellcheck disable=SC2016 # Markdown's fences
	printf '```\nnewer\n```\n' >"$tmp/block"
	if docs "$at/veskns"; then fail "$how: make docs's writing passed"; else failed_naming "$how: make docs's writing" "$at" docs.log "cannot write doc.md"; fi
	if bench "$at/veskns" ""; then fail "$how: make bench passed"; else failed_naming "$how: make bench" "$at" bench.log "cannot write bench/README.md"; fi
	if dist "$at/veskns"; then fail "$how: make dist passed"; else failed_naming "$how: make dist" "$at" dist.log "cannot write $at/veskns/veskns-"; fi
	as_was "$how: make docs, make bench and make dist" "$at/veskns"
done
exit $status
