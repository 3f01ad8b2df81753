# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Sourced, after lib.sh, by the scripts of the Makefile's promises: make
# run as a user types it, in a copy of the tree ($copy, or the folder that
# at names), and what it said.
# shellcheck shell=bash
# shellcheck disable=SC2154 # lib.sh's scratch folder, sourced first
copy=$tmp/veskns

# run_in DIR LOG COMMAND...: COMMAND run in DIR, its output in $tmp/LOG.
run_in() { local dir=$1 log=$2; shift 2; (cd "$dir" && "$@") >"$tmp/$log" 2>&1; }
# one_line LOG TEXT...: LOG, make's own closing "***" lines aside, is one
# line, and it holds each TEXT.
one_line() {
	local log=$1 line text
	shift
	line=$(grep -vE '^g?make(\[[0-9]+\])?: \*\*\* \[' "$tmp/$log")
	[ -n "$line" ] && [ "$(wc -l <<<"$line")" = 1 ] || return 1
	for text; do [[ $line == *"$text"* ]] || return 1; done
}
# said LOG WHAT: WHAT, and what it printed.
said() { echo "$2:"; sed 's/^/  | /' "$tmp/$1"; }
# refused WHAT LOG TEXT... -- COMMAND...: COMMAND, in the copy (or at), fails,
# saying so in one line that holds each TEXT.
refused() {
	local what=$1 log=$2 texts=()
	shift 2
	while [ "$1" != -- ]; do texts+=("$1"); shift; done
	shift
	if run_in "${at:-$copy}" "$log" "$@"; then fail "$what: not refused"; said "$log" "$*"
	elif one_line "$log" "${texts[@]}"; then pass "$what: refused in one line"
	else fail "$what: refused, but not in one line naming ${texts[*]}"; said "$log" "$*"; fi
}
# passes WHAT LOG COMMAND...: COMMAND, in the copy (or at), passes.
passes() {
	local what=$1 log=$2
	shift 2
	if run_in "${at:-$copy}" "$log" "$@"; then pass "$what: passes"; else fail "$what: fails"; said "$log" "$*"; fi
}
