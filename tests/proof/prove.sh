#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# Proves the routine's contract on its own source with Frama-C's WP, and a
# caller against that contract alone: every goal, runtime errors and loop
# termination included, or it fails. Names the tools it ran, the seconds
# spent fetching them and proving, and the slowest goal beside the limit.
# Runs VESKNS_JOBS provers at once (make's job count), else one a core.
# usage: prove.sh SOURCE_DIR [FILE]   (FILE defaults to the shipped routine)
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/proof-tools.sh"
src=$(cd "$1" && pwd) here=$(cd "$(dirname "$0")" && pwd)
file=$(realpath "${2:-$src/common/lib/libc/string/strcat.cpp}")
# Each goal is limited by its provers' steps, which do not depend on the
# machine's load: twice the most that any goal takes (Z3's 14.5 million).
# The time limit only stops a prover that runs away; one core at the lowest
# priority beside another make check may stretch a goal to minutes.
steps=30000000 limit=600
export WHY3CONFIG=$tmp/why3.conf
proof_tools "$src" || {
	# A package build left without the tools says so, and CTest counts
	# the proof as not run (tests/make/CMakeLists.txt).
	[ $? = 3 ] && { echo "proof: not run in a package build: $proof_why"; exit 0; }
	fail "proof not run: $proof_why"
	exit 1
}
proof_said
# The file is C++ for the compilers and C for Frama-C, read as an ILP32
# little-endian machine like the target. Volatile locals are read as
# ordinary ones; the handler changes nothing (its assigns clause). The
# caller's constant strings hold what they were initialised with.
start=$SECONDS
(cd "$tmp" && frama-c -machdep gcc_x86_32 \
	-cpp-extra-args="-x c -I$src/sys/lib/libkern -I$src/sys/lib/libkern/include" \
	"$file" "$here/prove-caller.c" \
	-wp -wp-rte -wp-no-volatile -wp-init-const -wp-prover z3,cvc4 -wp-steps $steps -wp-timeout $limit \
	-wp-par "${VESKNS_JOBS:-$(nproc 2>/dev/null || echo 2)}") >"$tmp/log" 2>&1
rc=$?
# GCC 15 and later warn when Frama-C, reading the annotations, defines or
# undefines again the built-in macros it took from its first reading (in
# its own ppannot*.c): of no line of the source, so left out, each with
# its context lines.
awk '/ppannot[^\/]*\.c:[0-9]+:[0-9]+: warning: (.__[A-Z0-9_]+. redefined|undefining .__[A-Z0-9_]+.)$/ { skip = 1; next }
	skip && (/^ *[0-9]* \| / || /^<built-in>: note: /) { next }
	{ skip = 0; print }' "$tmp/log" | grep -vE 'Valid|^  (Qed|Z3|CVC4)|^\[wp\] \['
grep -A2 -E '\[Failed\]|\[Unknown\]|Timeout' "$tmp/log"
# The provers' summary lines give each one's (fastest-mean-slowest) goal
# and the most steps one took.
slowest=$(sed -nE 's/^  (Z3|CVC4) [^:]*: .*\(([0-9.]+m?s)-([0-9.]+m?s)-([0-9.]+m?s)\) \(([0-9]+)\).*/\4 \5 \1/p' "$tmp/log" |
	awk '{ t = $1; s = (t ~ /ms$/) ? t / 1000 : t + 0; if (s >= max) { max = s; who = $3 } if ($2 >= most) { most = $2; whose = $3 } }
		END { if (who != "") printf "%.1f s (%s), most steps %d (%s)", max, who, most, whose; else print "none" }')
echo "proved in $((SECONDS - start)) s; slowest goal $slowest; limit $steps steps a goal, $limit s"
goals=$(sed -nE 's/^\[wp\] Proved goals: *([0-9]+) \/ ([0-9]+)$/\1 \2/p' "$tmp/log")
read -r proved total <<<"$goals"
if [ $rc = 0 ] && [ -n "${total:-}" ] && [ "$total" -gt 0 ] && [ "$proved" = "$total" ]; then
	pass "every goal proved ($proved / $total)"
else
	fail "proof incomplete (${proved:-?} / ${total:-?}, frama-c exit $rc)"
fi
exit $status
