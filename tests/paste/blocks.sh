#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The README, the pages of doc/ and the manual mark each block a reader
# pastes into a kernel, and a test pastes each such block: the marked
# blocks are the ones the tests of tests/paste/ name, and every other code
# block is one of a test's blocks (its output, or commands it runs) or
# says beside it why it is not pasted (the marks are tests/lib/marks.awk's).
# usage: blocks.sh SOURCE_DIR WAY|FILE:BLOCK|...
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1
shift
docs=(README.md doc/kernels.md doc/layout.md doc/hosts.md man/veskns_strcat.9)
# The blocks the tests paste, FILE:BLOCK a line each, and each test's name.
for way in "$@"; do
	IFS='|' read -ra entries <<<"$way"
	printf '%s\n' "${entries[@]:1}"
done | sort -u >"$tmp/pasted"
for doc in "${docs[@]}"; do
	pasteable "$src/$doc" | sed "s|^|$doc:|"
done | sort -u >"$tmp/marked"
while read -r entry; do fail "$entry is marked for pasting, but no test of tests/paste/ pastes it"; done \
	< <(comm -13 "$tmp/pasted" "$tmp/marked")
while read -r entry; do fail "$entry is pasted by a test of tests/paste/, but not marked for pasting (<!-- paste: NAME -->)"; done \
	< <(comm -23 "$tmp/pasted" "$tmp/marked")
[ $status = 0 ] && pass "the $(wc -l <"$tmp/marked") blocks marked for pasting are those the tests paste"

# Code blocks outside every named block, without a reason beside them.
for doc in README.md doc/kernels.md doc/layout.md doc/hosts.md; do
	awk -v doc="$doc" "$marks_awk"'
		an_end($0) { named = 0 }
		an_open($0) { named = 1 }
		/^```/ {
			if (!fence && !named && !a_reason(last))
				print doc ":" NR ": a code block neither in a named block nor saying why it is not pasted"
			fence = !fence
		}
		NF { last = $0 }' "$src/$doc"
done >"$tmp/bare"
# A display whose first line opens no block, after a line that opens none
# or says no reason.
awk -v doc=man/veskns_strcat.9 "$marks_awk"'
	/^\.Bd -literal/ { at = NR; before = last }
	at && NR == at + 1 && !an_open($0) && !an_open(before) && !a_reason(before) {
		print doc ":" at ": a display neither in a named block nor saying why it is not pasted"
	}
	{ last = $0 }' "$src/man/veskns_strcat.9" >>"$tmp/bare"
if [ -s "$tmp/bare" ]; then while read -r line; do fail "$line"; done <"$tmp/bare"
else pass "every other code block is a named block or says why it is not pasted"; fi
exit $status
