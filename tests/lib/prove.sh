#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# Proves the routine's contract on its own source with Frama-C's WP, and a
# caller against that contract alone: every goal, runtime errors and loop
# termination included, or it fails.
# usage: prove.sh SOURCE_DIR [FILE]   (FILE defaults to the shipped routine)
. "$(dirname "$0")/lib.sh"
src=$(cd "$1" && pwd) here=$(cd "$(dirname "$0")" && pwd)
file=$(realpath "${2:-$src/common/lib/libc/string/strcat.cpp}")
export WHY3CONFIG=$tmp/why3.conf
why3 config detect >"$tmp/detect.log" 2>&1 || { cat "$tmp/detect.log"; exit 1; }
for prover in Z3 CVC4; do
	grep -q "^name = \"$prover\"" "$WHY3CONFIG" 2>/dev/null ||
		{ cat "$tmp/detect.log"; fail "why3 config detect found no $prover"; exit 1; }
done
# The file is C++ for the compilers and C for Frama-C, read as an ILP32
# little-endian machine like the target. Volatile locals are read as
# ordinary ones; the handler changes nothing (its assigns clause). The
# caller's constant strings hold what they were initialised with.
(cd "$tmp" && frama-c -machdep gcc_x86_32 \
	-cpp-extra-args="-x c -I$src/sys/lib/libkern -I$src/sys/lib/libkern/include" \
	"$file" "$here/prove-caller.c" \
	-wp -wp-rte -wp-no-volatile -wp-init-const -wp-prover z3,cvc4 -wp-timeout 10 \
	-wp-par "$(nproc 2>/dev/null || echo 2)") >"$tmp/log" 2>&1
rc=$?
grep -vE 'Valid|^  (Qed|Z3|CVC4)|^\[wp\] \[' "$tmp/log"
grep -A2 -E '\[Failed\]|\[Unknown\]|Timeout' "$tmp/log"
goals=$(sed -nE 's/^\[wp\] Proved goals: *([0-9]+) \/ ([0-9]+)$/\1 \2/p' "$tmp/log")
read -r proved total <<<"$goals"
if [ $rc = 0 ] && [ -n "${total:-}" ] && [ "$total" -gt 0 ] && [ "$proved" = "$total" ]; then
	pass "every goal proved ($proved / $total)"
else
	fail "proof incomplete (${proved:-?} / ${total:-?}, frama-c exit $rc)"
fi
exit $status
