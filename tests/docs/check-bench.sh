#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# The benchmark's table, which make bench alone writes: every ARM count
# in it is the stated cost.
# usage: check-bench.sh --src=DIR   (the facts are the build's, read_facts)
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
# The options, which named sets.
declare src
named src -- "$@"
read_facts
rows() { block "$1" "$2" | grep -E '^\| [0-9]+ \| [0-9]+ \|'; }
whole=$(rows "$src/bench/README.md" "bench table")
off=$(printf '%s\n' "$whole" | awk -F' *\\| *' -v f="$cost_fixed" -v s="$cost_scan" -v c="$cost_copy" \
	'NF > 9 && $10 != f + s * $2 + c * $3 { print }')
if [ -z "$whole" ]; then
	fail "bench/README.md's bench table is empty: make bench writes it"
elif [ -n "$off" ]; then
	fail "benchmark rows whose ARM count is not $cost_fixed + $cost_scan*dest + $cost_copy*source, cmake/facts.json's figures.arm.cost (make bench writes them):"$'\n'"$off"
else
	pass "the benchmark table's ARM counts are the manual's cost"
fi
exit $status
