#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# The benchmark's tables, which make bench alone writes: every ARM count
# in them is the stated cost, and the README's rows are rows of the whole
# table.
# usage: check-bench.sh --src=DIR   (the facts are the build's, read_facts)
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
# The options, which named sets.
declare src
named src -- "$@"
read_facts
rows() { block "$1" "$2" | grep -E '^\| [0-9]+ \| [0-9]+ \|'; }
whole=$(rows "$src/bench/README.md" "bench table") few=$(rows "$src/README.md" "bench rows")
off=$(printf '%s\n' "$whole" "$few" | awk -F' *\\| *' -v f="$cost_fixed" -v s="$cost_scan" -v c="$cost_copy" \
	'NF > 9 && $10 != f + s * $2 + c * $3 { print }')
if [ -z "$whole" ] || [ -z "$few" ]; then
	fail "a benchmark table is empty (bench/README.md's bench table, or the README's bench rows): make bench writes them"
elif [ -n "$off" ]; then
	fail "benchmark rows whose ARM count is not $cost_fixed + $cost_scan*dest + $cost_copy*source, cmake/facts.json's figures.arm.cost (make bench writes them):"$'\n'"$off"
elif ! grep -qvxF -f <(printf '%s\n' "$whole") <<<"$few"; then
	pass "the benchmark tables' ARM counts are the manual's cost, the README's rows from the whole table"
else
	fail "README rows that are not in bench/README.md's table (make bench writes them):"$'\n'"$(grep -vxF -f <(printf '%s\n' "$whole") <<<"$few")"
fi
exit $status
