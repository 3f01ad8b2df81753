#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Runs both measurements, prints one table and draws it, checks the targets,
# and writes the run into bench/README.md (the whole table) and
# bench/strcat.svg.
# usage: run.sh HOST_TREE ARM_TREE
# Each tree names its programs in bench.env: the host tree its benchmark
# (host_bench), the ARM tree the counter and the linked image (count,
# image; count IMAGE D S prints the instructions and stack accesses of one
# passing call, count --stated the stated cost).
# shellcheck source-path=SCRIPTDIR
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/lib/lib.sh"
. "$here/../tests/lib/write.sh"
host_bench='' count='' image=''
for tree in "$1" "$2"; do
	# shellcheck source=/dev/null # the build writes it
	. "$tree/bench.env" || { fail "$tree names no benchmark programs: build it with its tests first"; exit 1; }
done
read -r FIXED SCAN COPY < <("$count" --stated) || { fail "no stated cost from $count"; exit 1; }

# Host: the fastest of seven repetitions, interleaved so that a busy spell
# on the machine does not hit all runs of one case; nanoseconds per call.
"$host_bench" --benchmark_format=csv --benchmark_repetitions=7 \
	--benchmark_report_aggregates_only=true --benchmark_min_time=0.02 \
	--benchmark_enable_random_interleaving=true 2>/dev/null |
	awk -F, '$1 ~ /_min"$/ { gsub(/"|_min/, "", $1); split($1, n, "/");
		print n[1], n[2], n[3], $3 }' >"$tmp/host" || exit 1

# The lengths are the benchmark's own. Target: instructions executed inside
# veskns_strcat at each of them, and its stack accesses, under the tracer.
lens=$(awk '$1 == "ours" {print $2}' "$tmp/host" | sort -nu | tr '\n' ' ')
for d in $lens; do for s in $lens; do
	echo "$d $s $("$count" "$image" "$d" "$s")" || exit 1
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
		head = "| dest | source | ours ns | loop ns | libc ns | ours/loop | ours/libc | ours GB/s | ARM insns |\n|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
		print head; print head >table
		off = 0; bad = 0; long = 0
		for (i = 1; i <= n; i++) for (j = 1; j <= n; j++) {
			d = L[i]; s = L[j]; o = ns["ours", d, s]
			rl = o / ns["loop", d, s]; rc = o / ns["libc", d, s]
			row = sprintf("| %d | %d | %.1f | %.1f | %.1f | %.2f | %.2f | %.2f | %d |",
				d, s, o, ns["loop", d, s], ns["libc", d, s], rl, rc, (d + s + 1) / o, insns[d, s])
			print row; print row >table
			print d, s, d + s + 1, o, ns["loop", d, s], ns["libc", d, s], insns[d, s] >points
			if (insns[d, s] != fixed + scan * d + copy * s) off++
			if (insns[d, s] == 0) bad = 1
			if (d >= 64 || s >= 64) ratio[++long] = rl
		}
		printf "fixed=%d; scan=%g; copy=%g\n", fixed, scan, copy >fit
		printf "\nARM instructions per call = %d + %g per scanned byte + %g per copied byte", fixed, scan, copy
		printf " (%s)\n", off ? off " points off the line" : "exact at all " n * n " points"
		printf "ARM passing path: %d stack accesses in all %d calls%s\n",
			stack, n * n, stack ? "" : " (no frame)"
		miss = bad || off
		miss += stack != 0
		miss += verdict("ARM fixed cost (two empty strings)", fixed, FIXED, "veskns_strcat on ARM")
		miss += verdict("ARM per scanned byte", scan, SCAN, "the ARM scan loop")
		miss += verdict("ARM per copied byte", copy, COPY, "the ARM copy loop")
		# The median over every point with a string of 64 bytes or more: no
		# one noisy point can move it past the line.
		for (i = 1; i <= long; i++) for (j = i + 1; j <= long; j++)
			if (ratio[j] < ratio[i]) { t = ratio[i]; ratio[i] = ratio[j]; ratio[j] = t }
		median = long % 2 ? ratio[(long + 1) / 2] : (ratio[long / 2] + ratio[long / 2 + 1]) / 2
		miss += verdict("host ours/loop, median of the " long " points from 64 bytes", median, 1.1,
			"the host archive'"'"'s code against bench/byte_loop.cpp'"'"'s (objdump -d of both): " \
			"both start on a 64-byte line, so the difference is in the code, its flags or its loops")
		exit miss ? 1 : 0
	}
	function verdict(what, got, limit, look) {
		printf "%s: %s %g (target <= %g)\n", got <= limit ? "ok" : "FAIL", what, got, limit
		if (got > limit)
			printf "  look at %s\n", look
		return got > limit
	}' FIXED="$FIXED" SCAN="$SCAN" COPY="$COPY" table="$tmp/table" \
	points="$tmp/points" fit="$tmp/fit" "$tmp/host" "$tmp/arm" >"$tmp/out" ||
	fail "targets missed: bench/README.md and bench/strcat.svg are left as they were"
cat "$tmp/out"
[ $status = 0 ] || exit $status

{ echo; echo '```'; sed -n '/^ARM instructions per call/,$p' "$tmp/out"; echo '```'; } >>"$tmp/table"
# The two written here first, then put in place both or neither: a failed
# write or drawing leaves the documents as they were.
with_block "$here/README.md" "bench table" "$tmp/table" >"$tmp/bench.md" ||
	{ fail "cannot write the run into bench/README.md: left as it was"; exit 1; }
{ gnuplot -e "data='$tmp/points'; out='$tmp/strcat.svg'; $(cat "$tmp/fit")" "$here/plot.gp" &&
	tail -n 3 "$tmp/strcat.svg" | grep -qx '</svg>'; } ||
	{ fail "gnuplot drew no picture of the run: bench/README.md and bench/strcat.svg are left as they were"; exit 1; }
put_files "$tmp/bench.md" "$here/README.md" "$tmp/strcat.svg" "$here/strcat.svg" ||
	exit 1
echo "written: bench/README.md and bench/strcat.svg"
