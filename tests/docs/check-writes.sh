#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# A writer declares the blocks it writes where it is registered
# (veskns_writes): a test or a block there is not, or a block another
# test writes already, fails configure, naming it; one that is there
# configures.
# usage: check-writes.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1
# configure WRITER BLOCK [AGAIN]: the one-test project, declaring that
# (and with AGAIN, a second test declaring it too).
configure() {
	cmake --fresh -S "$src/tests/docs/writes" -B "$tmp/build" -DTOP="$src" -DWRITER="$1" -DBLOCK="$2" -DAGAIN="${3:-}" \
		>"$tmp/log" 2>&1
}
for row in "host.writer|README.md:figures|" "host.writer|man/veskns_strcat.9:figures|" \
	"host.writer|debian/control:Build-Depends|" \
	"host.writr|README.md:figures|no test 'host.writr'" \
	"host.writer|README.md:figurs|README.md has no block 'figurs'" \
	"host.writer|README.mdx:figures|there is no README.mdx" \
	"host.writer|README.md:figures|host.writer writes README.md:figures already|again"; do
	IFS='|' read -r writer block want again <<<"$row"
	if [ -z "$want" ]; then
		if configure "$writer" "$block"; then pass "$writer writing $block configures"
		else fail "$writer writing $block is refused:"$'\n'"$(cat "$tmp/log")"; fi
	elif configure "$writer" "$block" "$again"; then
		fail "$writer writing $block configures; it must be refused"
	elif tr -s ' \n' ' ' <"$tmp/log" | grep -qF -- "$want"; then
		pass "$writer writing $block refused at configure: $want"
	else
		fail "$writer writing $block refused, but without '$want':"$'\n'"$(cat "$tmp/log")"
	fi
done
exit $status
