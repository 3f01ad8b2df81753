#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# The documents against the facts and the code. The blocks made of facts
# (figures, boards) and the example handler are the files the build wrote;
# the manual, as mandoc renders it, declares what the header declares,
# quotes the report's texts and both sets of caller's flags, and the
# Makefile lines of doc/kernels.md give this build's; the prose names the
# default level and its first board; the README is at most 200 lines.
# usage: check-docs.sh --src=DIR --archive=FILE --made=DIR --writers=LIST:LIST
#   [--without=WHY]
#   --made: the folder of the blocks the build wrote from the facts
#   (figures.md, figures.9, format.9, boards.md); --writers: both trees'
#   lists of writers (TREE/tests/writers.txt), joined by ":". The facts
#   are the build's (read_facts); the C compiler is CC, which the test
#   sets to the build's. --writers=- --without=WHY: the host tree is not
#   built beside this one, WHY saying which it is and what builds it.
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/../lib/write.sh"
# The options, which named sets.
declare src archive made writers without
named src archive made writers without? -- "$@"
read_facts
format=$format_text kind=$kind_text t=$t_text append=$append_text file=$routine flags=$caller_flags
board=$board_machine cpu=$board_cpu
readme=$src/README.md
manual=$src/man/veskns_strcat.9

shown "$readme" figures "$made/figures.md"
shown "$manual" figures "$made/figures.9"
shown "$manual" format "$made/format.9"
shown "$src/tests/README.md" boards "$made/boards.md"
# The writers of both trees, TREE/tests/writers.txt, joined by ":"; "-"
# where the ARM tree is built alone (make's TREES=arm, or its preset),
# which has not the host tree's.
if [ "$writers" = - ]; then
	echo "not run: tests/README.md's writers, which both trees' tests make: they need ${without:-the host tree}"
else
	{
		echo '| test | writes |' && echo '|---|---|'
		IFS=: read -ra lists <<<"$writers"
		cat "${lists[@]}" | while IFS='|' read -r test blocks; do
			# shellcheck disable=SC2016 # Markdown's backticks, in sed's replacement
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
shown "$src/doc/kernels.md" debugging "$tmp/debugging"
fenced "$src/tests/caller/kernel/handler.cpp" >"$tmp/handler"
shown "$readme" handler "$tmp/handler"

# The manual's way to find an EABI object among a kernel's, run as it
# stands on one (Debian's default) and on the archive.
{ mkdir "$tmp/recipe" && cp "$archive" "$tmp/recipe/" &&
	echo 'int kernel;' | "$CC" -c -x c - -o "$tmp/recipe/kernel.o"; } || fail "no EABI object to show"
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
	if grep -qF -- "$quoted" "$tmp/man"; then pass "the manual says: $quoted"; else fail "the manual does not say: $quoted"; fi
done
if grep -qE "^ +kind +\"$kind\", the empty text" "$tmp/man"; then pass "the manual's kind text is \"$kind\""
else fail "the manual gives no kind text \"$kind\""; fi

# The caller's flags, as make reads doc/kernels.md's lines, and as the
# README and the manual give them.
{
	code "$src/doc/kernels.md" "make lines" "make by hand"
	# shellcheck disable=SC2016 # make's $(...)
	printf 'print:\n\t@echo $(VESKNS_CFLAGS)\n'
} >"$tmp/flags.mk"
got=$(make -s -f "$tmp/flags.mk" print VESKNS=/P 2>&1)
if [ "$got" = "-I/P/lib/arm-apcs-gnu/include $flags" ]; then pass "doc/kernels.md's Makefile lines give the caller's flags, $flags"
else fail "doc/kernels.md's Makefile lines give VESKNS_CFLAGS '$got', want '-I/P/lib/arm-apcs-gnu/include $flags'"; fi
if tr '\n' ' ' <"$readme" | tr -s ' ' | grep -qF -- "\`$arm_caller_flags\`"; then pass "the README gives the caller's flags"
else fail "the README does not give the caller's flags, \`$arm_caller_flags\`"; fi
for f in "$arm_caller_flags" "$interwork_caller_flags"; do
	if grep -qF -- "$f" "$tmp/man"; then pass "the manual gives the caller's flags $f"
	else fail "the manual does not give the caller's flags $f"; fi
done

# The README is a five-minute start (tests/README.md): at most 200 lines,
# the rest in the documents it names.
lines=$(wc -l <"$readme")
if [ "$lines" -le 200 ]; then pass "the README is $lines lines, at most 200"
else fail "the README is $lines lines, more than 200: move what a first use does not need to the document it belongs in"; fi

# A fact where the prose names it: prose WHAT VALUE, then a place a line,
# DOC|BEFORE|AFTER: the word between is VALUE; make docs writes it there
# (write.sh's reworded).
prose() {
	local what=$1 value=$2 doc before after said word file
	while IFS='|' read -r doc before after; do
		file=$src/$doc
		said=$(awk -v b="$before" -v a="$after" '(i = index($0, b)) { rest = substr($0, i + length(b))
			if (match(rest, /^[A-Za-z0-9.-]+/) && index(substr(rest, RLENGTH + 1), a) == 1) print substr(rest, 1, RLENGTH) }' \
			"$file" | sort -u)
		if [ -z "$said" ]; then
			fail "$doc no longer says '$before…$after', a place of $what: keep it, or edit this list in tests/docs/check-docs.sh"
			continue
		elif [ "$said" = "$value" ]; then
			pass "$doc: '$before$value$after'"
			continue
		fi
		for word in $said; do
			[ "$word" = "$value" ] || reworded "$file" "$before$word$after" "$before$value$after"
		done
		if [ "${VESKNS_DOCS:-}" = write ]; then
			pass "$doc: '$before$value$after' written for make docs to copy"
		else
			# shellcheck disable=SC2086,SC2116 # its words, one blank between
			fail "$doc says '$before$(echo $said)$after', where $what is $value; make docs writes it"
		fi
	done
}
prose "cmake/facts.json's default_level" "$default_level" <<'END'
README.md|at least the archive's (|).
README.md|By default the archive is for | without Thumb
doc/kernels.md|at least the archive's (| unless it was built for
doc/kernels.md|By default the archive is for | without Thumb
doc/kernels.md|the default build (|, no interworking)
man/veskns_strcat.9|the ARM one as it ships (|) and
man/veskns_strcat.9|at least the archive's, | unless
END
prose "the first board of cmake/facts.json's boards that runs the default level" "$board" <<'END'
README.md|and booted on `|`; it appends
END
exit $status
