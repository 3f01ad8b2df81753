#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# One way of building a caller against the installed tree: builds it at the
# first try and without a warning, runs it here or boots it on a board, and
# holds what it prints to what the build's facts give: the text it
# appends, the reports of a null destination and a null source, the text
# again. A refused configure step prints its message instead, for the
# test to match. The writer of the README's block "caller output" (and of
# the manual's "reports", of a message's block) shows it there too
# (write.sh's shown); without the build's facts (an installed package's
# test) the output is held to the README's block.
# usage: caller.sh [OPTION...] -- BUILD COMMAND...
#   --clean DIR      DIR starts empty
#   --vendor DIR     DIR gets the library's own files, as a kernel that
#                    holds the library in its tree has them
#   --lines FILE     where --block puts the Makefile lines
#   --block NAME     the block of Makefile lines (in DOC) to add to FILE
#   --doc DOC        the document of --block and --shown (default README)
#   --env VAR=VALUE  the build has VAR in its environment, as a user's
#                    shell may export it
#   --run PROGRAM    the caller the build makes, run here
#   --board MACHINE  ... or booted on that qemu machine, not run (exit 77)
#                    when the installed qemu lacks it
#   --cpu CPU        ... on that core, not the machine's own
#   --reports PAGE   PAGE's block "reports" shows the reports it printed
#                    (its writer)
#   --configured     the build must pass; nothing is run
#   --refused FILE   the build must fail, printing FILE's messages
#                    (tests/caller/expected/): each line but comments and
#                    blanks is the project's own text, in the order the
#                    build prints them, wherever a tool breaks or
#                    prefixes its lines; @NAME@ in it stands for a --with
#                    or --like value
#   --with NAME=VALUE  ... @NAME@ is VALUE; a NAME given again, any of them
#   --like NAME=ERE  ... @NAME@ is what ERE matches: a tool's own words
#   --message TEXT   ... and the message shown is the lines from the one
#                    that begins with TEXT
#   --shown NAME     the block of DOC that shows what it printed (default
#                    the README's "caller output"), when this test writes it
#   --allow BLOCK    warnings the build may print, each line of
#                    doc/kernels.md's block BLOCK exactly: those it names
#                    as harmless
#   README from README; the test sets QEMU_SYSTEM_ARM to the qemu the
#   build found. Make, CMake and qemu may say what they like of themselves;
#   the compilers, assembler and linker may not warn.
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/write.sh"
readme=${README:?} blocks=() env=() with=() allowed=() lines='' run='' board='' cpu='' reports='' message='' refused='' name='caller output' configured=''
doc=$readme
while [ $# -gt 0 ] && [ "$1" != -- ]; do
	[ "$1" = --configured ] && { configured=1; shift; continue; }
	case $1 in
	--vendor) copy_tree "$top" "$2" || exit 1 ;;
	--refused) refused=$2 ;;
	--with|--like) with+=("$1" "$2") ;;
	--clean) rm -rf "$2" && mkdir -p "$2" ;;
	--lines) lines=$2 ;;
	--block) blocks+=("$2") ;;
	--env) env+=("$2") ;;
	--allow) mapfile -t -O "${#allowed[@]}" allowed < <(code "$top/doc/kernels.md" "$2")
		[ ${#allowed[@]} -gt 0 ] || { fail "doc/kernels.md has no block '$2' of warnings to allow"; exit 1; } ;;
	--run) run=$2 ;;
	--board) board=$2 ;;
	--cpu) cpu=$2 ;;
	--reports) reports=$2 ;;
	--message) message=$2 ;;
	--shown) name=$2 ;;
	--doc) doc=$2 ;;
	*) echo "caller.sh: unknown option $1"; exit 2 ;;
	esac
	shift 2
done
shift

# expected FILE [--with|--like NAME=VALUE]...: FILE's messages as one
# extended regex over the build's output with its blanks, line breaks
# among them, made one space: each message its literal text, one blank
# for any, the messages in order with anything between them.
expected() {
	local file=$1 line re='' name value alt
	shift
	[ -s "$file" ] || { echo "there is no expected message file $file"; return 1; }
	local -A alts=()
	while [ $# -gt 0 ]; do
		name=${2%%=*} value=${2#*=}
		[ "$1" = --like ] || value=$(printf '%s' "$value" | sed 's/[][\\.^$*+?(){}|]/\\&/g')
		alts[$name]+=${alts[$name]:+|}$value
		shift 2
	done
	while IFS= read -r line; do
		case $line in '#'* | '') continue ;; esac
		line=$(printf '%s' "$line" | tr -s '[:space:]' ' ' | sed 's/[][\\.^$*+?(){}|]/\\&/g')
		for name in "${!alts[@]}"; do
			alt="(${alts[$name]})"
			line=${line//"@$name@"/"$alt"}
		done
		case $line in *@[A-Z_]*@*)
			[[ $line =~ @[A-Z_]+@ ]] && { echo "$file: ${BASH_REMATCH[0]} has no --with or --like value"; return 1; } ;;
		esac
		re+=${re:+.*}$line
	done <"$file"
	[ -n "$re" ] || { echo "$file holds no message"; return 1; }
	printf '%s\n' "$re"
}

if [ -n "$lines" ]; then
	code "$doc" "${blocks[@]}" >"$lines"
	[ -s "$lines" ] || { fail "${doc##*/} has no Makefile lines in ${blocks[*]}"; exit 1; }
fi

# The build's own compilers are the caller's: its Makefile's, its
# toolchain file's, or what CMake finds.
# shellcheck disable=SC2163 # each is NAME=VALUE
(unset CC CXX; for var in "${env[@]}"; do export "$var"; done; "$@") >"$tmp/build.log" 2>&1
rc=$?
if [ -n "$refused" ]; then
	cat "$tmp/build.log"
	said=$(expected "$refused" "${with[@]}") || { fail "$said"; exit 1; }
	if [ $rc = 0 ]; then fail "the build was not refused"
	elif tr -s '[:space:]' ' ' <"$tmp/build.log" | grep -qE -- "$said"; then
		pass "refused, saying ${refused##*/}'s messages"
	else fail "refused, but without saying ${refused##*/}'s messages: $said"; fi
	[ -n "$message" ] || exit $status
	# CMake's message, as it prints it: from TEXT on, while its lines are
	# indented or blank.
	awk -v text="$message" 'index($0, text) == 1 { on = 1 } on && $0 != "" && !/^  / { exit } on' "$tmp/build.log" |
		sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$tmp/message"
	fenced "$tmp/message" >"$tmp/shown"
	writes "$doc" "$name" && shown "$doc" "$name" "$tmp/shown"
	exit $status
fi
# A warning of the compiler, assembler or linker ("file:line: warning:",
# "ld: warning:"), not of make or CMake about themselves.
if [ $rc != 0 ] || grep -iE 'warning:' "$tmp/build.log" | grep -vxF -f <(printf '%s\n' "${allowed[@]}") |
	grep -qvE '^g?make(\[[0-9]+\])?: |^CMake Warning'; then
	fail "the build, at the first try and without a warning ($*):"$'\n'"$(tail -25 "$tmp/build.log")"
	exit 1
fi
pass "built: $*"
[ -z "$configured" ] || exit $status

if [ -n "$board" ]; then
	lacking=$(qemu_lacks "$board" "$cpu")
	[ -z "$lacking" ] || { echo "not run: $board${cpu:+ -cpu $cpu}: QEMU $(qemu_version) has no $lacking"; exit 77; }
	boot "$board" "$cpu" "$run"
else
	"$run" >"$tmp/boot.log" 2>"$tmp/qemu.log"
fi
rc=$?
cat "$tmp/boot.log"
if [ $rc = 0 ]; then pass "${board:-it} ran it to a good end"; else fail "${board:-it} ran it to exit $rc"; qemu_said; fi
fenced "$tmp/boot.log" >"$tmp/shown"
if [ -n "${VESKNS_FACTS:-}" ]; then
	read_facts
	{
		echo 'kernel strings'
		# shellcheck disable=SC2059 # the report's own format, from the facts
		printf -- "$format_text\n" "$kind_text" "$t_text" "$routine" "$t_line"
		# shellcheck disable=SC2059 # the same
		printf -- "$format_text\n" "$kind_text" "$append_text" "$routine" "$append_line"
		echo 'kernel strings'
	} >"$tmp/facts.log"
	if cmp -s "$tmp/facts.log" "$tmp/boot.log"; then pass "it printed the text and the reports the facts give"
	else fail "it printed otherwise than the facts give (the text, then the reports of $routine's lines $t_line and $append_line):"$'\n'"$(diff "$tmp/facts.log" "$tmp/boot.log")"; fi
elif block "$readme" "$name" | cmp -s - "$tmp/shown"; then
	pass "it printed what the README's $name shows"
else
	fail "it printed otherwise than the README's $name shows:"$'\n'"$(block "$readme" "$name" | diff - "$tmp/shown")"
fi
writes "$readme" "$name" && shown "$readme" "$name" "$tmp/shown"
if [ -n "$reports" ]; then
	# As the page fills them: each report a line of its own, written on
	# two lines of the source, its file never hyphenated.
	grep '^kernel assertion' "$tmp/boot.log" |
		sed -e 's/ *$//' -e 's/ file "/\nfile \\%"/' -e '$!a .br' >"$tmp/reports"
	shown "$reports" reports "$tmp/reports"
fi
exit $status
