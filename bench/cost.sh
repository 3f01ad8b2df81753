# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# What one call of the shipped ARM routine costs, and how it is counted;
# sourced by make bench and by the count check.

# The routine's figures: instructions for two empty strings, and per byte
# scanned in the destination and copied from the source (its terminator
# is in the fixed cost).
FIXED=12 SCAN=3 COPY=4

# qemu-arm's option for one instruction per translation block, so that a
# trace has a line for every instruction (its name in newer qemu).
ONE_INSN=-singlestep
qemu-arm -h | grep -q -- -one-insn-per-tb && ONE_INSN=-one-insn-per-tb

# count PROGRAM QEMU_CPU D S: instructions executed inside veskns_strcat
# when PROGRAM appends S bytes to D, one qemu trace line each.
count() {
	local trace
	trace=$(mktemp) || return 1
	qemu-arm -cpu "$2" $ONE_INSN -d nochain,exec -D "$trace" "$1" "$3" "$4" || { rm -f "$trace"; return 1; }
	grep -c ' veskns_strcat$' "$trace"
	rm -f "$trace"
}
