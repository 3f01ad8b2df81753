#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Runs both measurements, prints one table and draws it, then checks the
# targets. usage: run.sh HOST_BENCH ARM_COUNT SVG
# (ARM_COUNT D S: the instructions and stack accesses of one passing call)
set -euo pipefail
host_bench=$1 arm_count=$2 svg=$3
. "$(dirname "$0")/cost.sh"
tmp=$(mktemp -d) && trap 'rm -rf "$tmp"' EXIT

# Host: the fastest of seven repetitions, interleaved so that a busy spell
# on the machine does not hit all runs of one case; nanoseconds per call.
"$host_bench" --benchmark_format=csv --benchmark_repetitions=7 \
	--benchmark_report_aggregates_only=true --benchmark_min_time=0.02 \
	--benchmark_enable_random_interleaving=true 2>/dev/null |
	awk -F, '$1 ~ /_min"$/ { gsub(/"|_min/, "", $1); split($1, n, "/");
		print n[1], n[2], n[3], $3 }' >"$tmp/host"

# The lengths are the benchmark's own. Target: instructions executed inside
# veskns_strcat at each of them, and its stack accesses, under the tracer.
lens=$(awk '$1 == "ours" {print $2}' "$tmp/host" | sort -nu | tr '\n' ' ')
for d in $lens; do for s in $lens; do
	echo "$d $s $("$arm_count" "$d" "$s")"
done; done >"$tmp/arm"

awk -v lens="$lens" '
	FNR == NR { ns[$1, $2, $3] = $4; next }
	{ insns[$1, $2] = $3; stack += $4 }
	END {
		n = split(lens, L, " ")
		# Fixed cost and per-byte costs from the ends of the sweep; every
		# other point must fall on the same line.
		fixed = insns[0, 0]; big = L[n]
		scan = (insns[big, 0] - fixed) / big; copy = (insns[0, big] - fixed) / big
		print "| dest | source | ours ns | loop ns | libc ns | ours/loop | ours/libc | ours GB/s | ARM insns |"
		print "|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
		worst = 0; off = 0; bad = 0
		for (i = 1; i <= n; i++) for (j = 1; j <= n; j++) {
			d = L[i]; s = L[j]; o = ns["ours", d, s]
			rl = o / ns["loop", d, s]; rc = o / ns["libc", d, s]
			printf "| %d | %d | %.1f | %.1f | %.1f | %.2f | %.2f | %.2f | %d |\n",
				d, s, o, ns["loop", d, s], ns["libc", d, s], rl, rc, (d + s + 1) / o, insns[d, s]
			print d, s, d + s + 1, o, ns["loop", d, s], ns["libc", d, s], insns[d, s] >points
			if (insns[d, s] != fixed + scan * d + copy * s) off++
			if (insns[d, s] == 0) bad = 1
			if ((d >= 64 || s >= 64) && rl > worst) { worst = rl; wd = d; ws = s }
		}
		printf "fixed=%d; scan=%g; copy=%g\n", fixed, scan, copy >fit
		printf "\nARM instructions per call = %d + %g per scanned byte + %g per copied byte", fixed, scan, copy
		printf " (%s)\n", off ? off " points off the line" : "exact at all " n * n " points"
		printf "ARM passing path: %d stack accesses in all %d calls%s\n",
			stack, n * n, stack ? "" : " (no frame)"
		miss = bad || off
		miss += stack != 0
		miss += verdict("ARM fixed cost (two empty strings)", fixed, FIXED)
		miss += verdict("ARM per scanned byte", scan, SCAN)
		miss += verdict("ARM per copied byte", copy, COPY)
		miss += verdict("host ours/loop, worst from 64 bytes (" wd "/" ws ")", worst, 1.1)
		exit miss ? 1 : 0
	}
	function verdict(what, got, limit) {
		printf "%s: %s %g (target <= %g)\n", got <= limit ? "met" : "MISSED", what, got, limit
		return got > limit
	}' FIXED=$FIXED SCAN=$SCAN COPY=$COPY \
	points="$tmp/points" fit="$tmp/fit" "$tmp/host" "$tmp/arm" || status=$?

gnuplot -e "data='$tmp/points'; out='$svg'; $(cat "$tmp/fit")" "$(dirname "$0")/plot.gp"
echo "picture: $svg"
exit "${status:-0}"
