#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# The documents against the code: the manual's synopsis against the header,
# its report texts against those the suites expect, the README's figures
# against the manual's table, the board table of tests/README.md against
# the boards the tests boot, and the benchmark tables' ARM counts against
# bench/cost.sh.
# usage: check-docs.sh SOURCE_DIR FILE PASSING FAILING_ARM FAILING_HOST CODE RODATA
#        (FILE: the path the reports name; then the manual's figures, as the
#        build read them for the trace)
set -u
src=$1 file=$2 passing=$3 failing_arm=$4 failing_host=$5 code=$6 rodata=$7
man=$src/man/veskns_strcat.9
status=0
fail() { echo "FAIL: $*"; status=1; }
pass() { echo "ok: $*"; }
# The manual's escapes for a backslash and a double quote, undone.
unescape() { sed 's/\\e/\\/g; s/\\(dq/"/g; s/\\(en/-/g'; }

# Synopsis: each .Ft and .Fn pair as a C declaration.
synopsis=$(sed -n '/^\.Sh SYNOPSIS/,/^\.Sh DESCRIPTION/p' "$man" | awk -F'"' '
	/^\.Ft / { t = $0; sub(/^\.Ft +/, "", t); gsub(/"/, "", t) }
	/^\.Fn / { split($0, w, " "); d = t (t ~ /\*$/ ? "" : " ") w[2] "("
		n = 0; for (i = 2; i <= NF; i += 2) d = d (n++ ? ", " : "") $i
		if ($NF ~ /\.\.\./) d = d ", ..."
		print d ")" }')
declared=$(grep -E '^[a-z].*veskns_[a-z_]+\(' "$src/sys/lib/libkern/include/veskns.h" | sed 's/;$//')
[ -n "$declared" ] && [ "$synopsis" = "$declared" ] && pass "the manual's synopsis is the header's declarations" ||
	fail "the manual's synopsis"$'\n'"$synopsis"$'\n'"differs from the header's declarations"$'\n'"$declared"

# The report: the texts the suites expect, as C literals.
literal() { sed -n "s/^constexpr char $1\[\] = \"\(.*\)\";\$/\1/p" "$src/tests/contract.h"; }
want=$(printf '%s\n' "$(literal kT)" "$(literal kAppend)" "$(literal kFormat)")
texts=$(grep -o '^\.Qq Li "[^"]*"' "$man" | sed 's/^\.Qq Li "//; s/"$//' | unescape)
[ "$texts" = "$want" ] && pass "the manual's condition texts and format are the suites'" ||
	fail "the manual's texts"$'\n'"$texts"$'\n'"differ from the suites'"$'\n'"$want"
[ "$(sed -n '/^\.It kind$/{n;p}' "$man")" = ".Qq ," ] && pass "the manual's kind text is empty" ||
	fail "the manual gives no empty kind text (.It kind, then .Qq ,)"
grep -qxF ".Qq Pa $file ," "$man" && pass "the manual names the reports' file, $file" ||
	fail "the manual does not name the reports' file $file"
fmt=$(literal kFormat | sed 's/\\"/"/g; s/%d/N/')
# shellcheck disable=SC2059
example=$(printf "$fmt" "" "$(literal kT | sed 's/\\"/"/g')" "$file")
[ "$(sed -n 's/^\.Dl kernel assertion/kernel assertion/p' "$man" | unescape)" = "${example% }" ] &&
	pass "the manual's example report is what the format makes" ||
	fail "the manual's example report is not '${example% }'"

# The README's figures, as the manual's table gives them.
figures="Stack: $passing bytes on the passing path, $failing_arm (ARM) or $failing_host (host) bytes for a failing check plus the handler's own; ARM code $code bytes, read-only data $rodata bytes."
grep -qxF "$figures" "$src/README.md" && pass "the README's figures are the manual's" ||
	fail "the README lacks the line of the manual's figures:"$'\n'"$figures"

# The caller's flags: the manual's are the README's, which the installed
# kernel is built with.
readme_flags=$(sed -n 's/^CFLAGS += \(-marm .*\)$/\1/p' "$src/README.md")
[ -n "$readme_flags" ] && grep -qxF ".Dl $readme_flags" "$man" &&
	pass "the manual's caller flags are the README's, $readme_flags" ||
	fail "the manual does not give the README's caller flags '$readme_flags' on a .Dl line"

# The boards of tests/README.md, as the tests boot them.
boards=$(sed -n 's/^  "\([a-z0-9-]*\) \+[0-9]* \+\([^,]*\), \(.*[^ ]\) \+\(0x[0-9a-f]*\)")\?$/| `\1` | \2 | \3 | \4 |/p' \
	"$src/tests/CMakeLists.txt")
shown=$(grep -E '^\| `[a-z0-9-]+` \| ARMv' "$src/tests/README.md")
[ -n "$boards" ] && [ "$shown" = "$boards" ] && pass "the board table of tests/README.md is the boards booted" ||
	fail "the board table of tests/README.md"$'\n'"$shown"$'\n'"differs from the boards booted"$'\n'"$boards"

# Benchmark tables: every ARM count is the cost of bench/cost.sh, and the
# README's rows are rows of the whole table.
. "$src/bench/cost.sh"
rows() { sed -n "/^<!-- $2 -->\$/,/^<!-- end $2 -->\$/p" "$1" | grep -E '^\| [0-9]+ \| [0-9]+ \|'; }
whole=$(rows "$src/bench/README.md" "bench table") few=$(rows "$src/README.md" "bench rows")
off=$(printf '%s\n' "$whole" "$few" | awk -F' *\\| *' -v f="$FIXED" -v s="$SCAN" -v c="$COPY" \
	'NF > 9 && $10 != f + s * $2 + c * $3 { print }')
if [ -z "$whole" ] || [ -z "$few" ]; then fail "a benchmark table is empty: run make bench"
elif [ -n "$off" ]; then fail "benchmark rows whose ARM count is not $FIXED + $SCAN*dest + $COPY*source:"$'\n'"$off"
elif ! grep -qvxF -f <(printf '%s\n' "$whole") <<<"$few"; then
	pass "the benchmark tables' ARM counts are those of bench/cost.sh, the README's rows from the whole table"
else fail "README rows that are not in bench/README.md's table:"$'\n'"$(grep -vxF -f <(printf '%s\n' "$whole") <<<"$few")"; fi
exit $status
