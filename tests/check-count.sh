#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# The exact number of ARM instructions one call of the shipped archive
# runs, at a few lengths: the fixed cost plus the per-byte costs.
# usage: check-count.sh ARM_COUNT QEMU_CPU
set -u
. "$(dirname "$0")/../bench/cost.sh"
status=0
for ds in "0 0" "1 0" "0 1" "3 5" "64 1" "1 64" "17 33"; do
	read -r d s <<<"$ds"
	want=$((FIXED + SCAN * d + COPY * s))
	got=$(count "$1" "$2" "$d" "$s")
	if [ "$got" = "$want" ]; then
		echo "ok: destination $d, source $s: $got instructions"
	else
		echo "FAIL: destination $d, source $s: $got instructions, want $want ($FIXED + $SCAN*$d + $COPY*$s)"
		status=1
	fi
done
exit $status
