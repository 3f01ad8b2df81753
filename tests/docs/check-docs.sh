#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# The documents against the facts and the code. The blocks made of facts
# (figures, boards) and the example handler are the files the build wrote;
# the manual, as mandoc renders it, declares what the header declares,
# quotes the report's texts and both sets of caller's flags, and the
# Makefile lines of doc/kernels.md give this build's; the prose names the
# default level; the benchmark tables' ARM counts are the stated cost.
# usage: check-docs.sh SOURCE_DIR ARCHIVE FIGURES MAN_FIGURES BOARDS WRITERS FORMAT KIND T
#                      APPEND FILE CALLER_FLAGS ARM_FLAGS INTERWORK_FLAGS FIXED SCAN COPY MAN_FORMAT
#                      BOARD CPU
#   BOARD, CPU: the first board that runs the default level, and its core
#   (empty for the machine's own).
#   FORMAT, KIND, T, APPEND: the report's texts; FILE: the file the reports
#   name. The C compiler from CC, which the test sets to the build's.
. "$(dirname "$0")/../lib/lib.sh"
src=$1 archive=$2 figures=$3 man_figures=$4 boards=$5 writers=$6 format=$7 kind=$8 t=$9 append=${10}
file=${11} flags=${12} arm_flags=${13} interwork_flags=${14} fixed=${15} scan=${16} copy=${17} man_format=${18}
board=${19} cpu=${20:-}
readme=$src/README.md
manual=$src/man/veskns_strcat.9

shown "$readme" figures "$figures"
shown "$manual" figures "$man_figures"
shown "$manual" format "$man_format"
shown "$src/tests/README.md" boards "$boards"
# The writers of both trees, TREE/tests/writers.txt, joined by ":"; "-"
# where make built the ARM tree alone (TREES=arm), which has not the
# host tree's.
if [ "$writers" = - ]; then
	echo "not run: tests/README.md's writers, which both trees' tests make: make built no host tree (TREES=arm)"
else
	{
		echo '| test | writes |' && echo '|---|---|'
		IFS=: read -ra lists <<<"$writers"
		cat "${lists[@]}" | while IFS='|' read -r test blocks; do
			[ -n "$test" ] && echo "| \`$test\` | $(tr '|' '\n' <<<"$blocks" | sed -E 's/^([^:]*):(.*)$/`\1` \2/' |
				paste -sd, - | sed 's/,/, /g') |"
		done
	} >"$tmp/writers"
	shown "$src/tests/README.md" writers "$tmp/writers"
fi
# The debugging lines, on that board.
cat >"$tmp/debugging" <<END
\`\`\`
qemu-system-arm -M $board${cpu:+ -cpu $cpu} -s -S -display none -serial file:/dev/stdout -semihosting -kernel kernel &
gdb-multiarch -ex 'directory /path/to/veskns' -ex 'target remote :1234' kernel
\`\`\`
END
shown "$readme" debugging "$tmp/debugging"
fenced "$src/tests/caller/kernel/handler.cpp" >"$tmp/handler"
shown "$readme" handler "$tmp/handler"

# The manual's way to find an EABI object among a kernel's, run as it
# stands on one (Debian's default) and on the archive.
mkdir "$tmp/recipe" && cp "$archive" "$tmp/recipe/" &&
	echo 'int kernel;' | "$CC" -c -x c - -o "$tmp/recipe/kernel.o" || fail "no EABI object to show"
{
	echo '.Bd -literal'
	for object in kernel.o "${archive##*/}"; do
		command="readelf -h $object | grep Flags"
		echo "\$ $command"
		(cd "$tmp/recipe" && bash -c "$command")
	done
	echo '.Ed'
} >"$tmp/recipe.9"
shown "$manual" recipe "$tmp/recipe.9"

mandoc -Tascii -O width=1000 "$manual" | sed 's/.\x08//g' >"$tmp/man"
sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' "$tmp/man" | grep -E '^ +[a-z]' | grep -v '^ *Supplied' |
	tr '\n' ' ' >"$tmp/synopsis"
if [ "$(grep -o 'veskns_[a-z_]*(' "$tmp/synopsis" | tr '\n' ' ')" != "veskns_strcat( veskns_kern_assert( " ]; then
	fail "the manual's synopsis declares $(cat "$tmp/synopsis"), want veskns_strcat and veskns_kern_assert"
elif "${CC:-cc}" -x c -fsyntax-only -Werror -include "$src/sys/lib/libkern/include/veskns.h" - \
	<"$tmp/synopsis" 2>"$tmp/cc.log"; then
	pass "the manual's synopsis declares what the header does"
else
	fail "the manual's synopsis contradicts the header:"$'\n'"$(cat "$tmp/cc.log")"
fi

# The texts, each where the manual gives it, the format as a C string
# literal.
literal=${format//\"/\\\"}
for quoted in "as a C string literal, \"$literal\"" "with the condition text \"$t\"" \
	"with the condition text \"$append\"" "\"$file\", the routine's source"; do
	grep -qF -- "$quoted" "$tmp/man" && pass "the manual says: $quoted" || fail "the manual does not say: $quoted"
done
grep -qE "^ +kind +\"$kind\", the empty text" "$tmp/man" && pass "the manual's kind text is \"$kind\"" ||
	fail "the manual gives no kind text \"$kind\""

# The caller's flags, as make reads doc/kernels.md's lines, and as the
# README and the manual give them.
{
	code "$src/doc/kernels.md" "make lines" "make by hand"
	printf 'print:\n\t@echo $(VESKNS_CFLAGS)\n'
} >"$tmp/flags.mk"
got=$(make -s -f "$tmp/flags.mk" print VESKNS=/P 2>&1)
[ "$got" = "-I/P/lib/arm-apcs-gnu/include $flags" ] && pass "doc/kernels.md's Makefile lines give the caller's flags, $flags" ||
	fail "doc/kernels.md's Makefile lines give VESKNS_CFLAGS '$got', want '-I/P/lib/arm-apcs-gnu/include $flags'"
tr '\n' ' ' <"$readme" | tr -s ' ' | grep -qF -- "\`$arm_flags\`" && pass "the README gives the caller's flags" ||
	fail "the README does not give the caller's flags, \`$arm_flags\`"
for f in "$arm_flags" "$interwork_flags"; do
	grep -qF -- "$f" "$tmp/man" && pass "the manual gives the caller's flags $f" ||
		fail "the manual does not give the caller's flags $f"
done

# A fact where the prose names it: prose WHAT VALUE, then a place a line,
# DOC|BEFORE|AFTER: the word between is VALUE, which make docs writes
# there.
prose() {
	local what=$1 value=$2 doc before after said word file
	while IFS='|' read -r doc before after; do
		file=${VESKNS_DOCS_TOP:-$src}/$doc
		said=$(awk -v b="$before" -v a="$after" '(i = index($0, b)) { rest = substr($0, i + length(b))
			if (match(rest, /^[A-Za-z0-9.-]+/) && index(substr(rest, RLENGTH + 1), a) == 1) print substr(rest, 1, RLENGTH) }' \
			"$file" | sort -u)
		if [ -z "$said" ]; then
			fail "$doc no longer says '$before…$after', a place of $what: keep it, or edit this list in tests/docs/check-docs.sh"
		elif [ "$said" = "$value" ]; then
			pass "$doc: '$before$value$after'"
		elif [ "${VESKNS_DOCS:-}" = write ]; then
			for word in $said; do
				awk -v old="$before$word$after" -v new="$before$value$after" '{ while (i = index($0, old))
					$0 = substr($0, 1, i - 1) new substr($0, i + length(old)); print }' "$file" >"$tmp/doc" &&
					cat "$tmp/doc" >"$file"
			done && pass "$doc: '$before$value$after' written"
		else
			fail "$doc says '$before$(echo $said)$after', where $what is $value; make docs writes it"
		fi
	done
}
prose "cmake/facts.json's default_level" "$(cmake -P "$src/tests/lib/fact.cmake" default_level)" <<'END'
README.md|at least the archive's (|).
README.md|By default the archive is for | without Thumb
doc/kernels.md|at least the archive's (| unless it was built for
doc/kernels.md|the default build (|, no interworking)
man/veskns_strcat.9|the ARM one as it ships (|) and
man/veskns_strcat.9|at least the archive's, | unless
END
prose "the first board of cmake/facts.json's boards that runs the default level" "$board" <<'END'
README.md|and booted on `|`; it appends
END

# Benchmark tables: every ARM count is the manual's cost, and the README's
# rows are rows of the whole table.
rows() { block "$1" "$2" | grep -E '^\| [0-9]+ \| [0-9]+ \|'; }
whole=$(rows "$src/bench/README.md" "bench table") few=$(rows "$readme" "bench rows")
off=$(printf '%s\n' "$whole" "$few" | awk -F' *\\| *' -v f="$fixed" -v s="$scan" -v c="$copy" \
	'NF > 9 && $10 != f + s * $2 + c * $3 { print }')
if [ -z "$whole" ] || [ -z "$few" ]; then fail "a benchmark table is empty: make docs writes them"
elif [ -n "$off" ]; then fail "benchmark rows whose ARM count is not $fixed + $scan*dest + $copy*source, cmake/facts.json's figures.arm.cost (make docs writes them):"$'\n'"$off"
elif ! grep -qvxF -f <(printf '%s\n' "$whole") <<<"$few"; then
	pass "the benchmark tables' ARM counts are the manual's cost, the README's rows from the whole table"
else fail "README rows that are not in bench/README.md's table (make docs writes them):"$'\n'"$(grep -vxF -f <(printf '%s\n' "$whole") <<<"$few")"; fi
exit $status
