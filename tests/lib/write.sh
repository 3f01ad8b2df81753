# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# The documents' writer, sourced after lib.sh by the tests that write a
# block (each block's one writer, declared by veskns_writes()), by make
# docs (tools/docs.sh) and by make bench (bench/run.sh): a writer writes
# what the code shows into its tree and holds the document to it; make
# docs copies what the writers wrote into the documents.
# shellcheck shell=bash
# What lib.sh, sourced first, sets that the writer reads.
# shellcheck disable=SC2154 # lib.sh's, which shellcheck reads only where a script sources both
: "${top:?write.sh is sourced after lib.sh}" "${tmp:?}" "${marks_awk:?}"

# written_dir TREE: where TREE's writers write their blocks, a file
# FILE/BLOCK each (FILE from the top), and the words of the prose they
# reword, words/WRITER. A writer's run starts with none of its own, so
# that one stopped before it shows a block leaves make docs nothing to
# copy of it.
written_dir() { echo "$1/tests/written"; }
if [ -n "${VESKNS_WRITER:-}" ] && [ -n "${VESKNS_WRITTEN:-}" ]; then
	while IFS= read -r entry; do
		[ -z "$entry" ] || rm -f "$VESKNS_WRITTEN/${entry%%:*}/${entry#*:}"
	done < <(tr '|' '\n' <<<"${VESKNS_WRITES:-}")
	rm -f "$VESKNS_WRITTEN/words/$VESKNS_WRITER"
fi

# writes DOC NAME: this test is the writer of DOC's block NAME (its
# veskns_writes(), given as VESKNS_WRITES).
writes() {
	local rel
	rel=$(realpath --relative-to="$top" "$1")
	tr '|' '\n' <<<"${VESKNS_WRITES:-}" | grep -qxF -- "$rel:$2"
}

# ended FILE: FILE's last line ends, and so does a code block it opens
# (``` or a manual page's .Bd).
ended() {
	local first last
	[ -z "$(tail -c 1 "$1")" ] || return 1
	first=$(head -n 1 "$1") last=$(tail -n 1 "$1")
	case $first in
	'```') [ "$last" = '```' ] ;;
	.Bd*) [ "$last" = .Ed ] ;;
	esac
}
# writable WRITER REL DOC NAME FILE [--whole]: FILE can be the block NAME
# of DOC (REL from the top): DOC has the block, with its end line, and
# FILE is not empty and ended. Otherwise it fails, naming WRITER.
writable() {
	local writer=$1 rel=$2 doc=$3 name=$4 file=$5 whole=${6:-}
	if [ -z "$whole" ] && ! has_block "$doc" "$name"; then
		fail "$rel has no block '$name', which $writer writes"
	elif [ -z "$whole" ] && ! has_mark "$doc" "$name" ends; then
		fail "$rel's block '$name', which $writer writes, has no end line ($(awk -v name="$name" "$marks_awk
			BEGIN { print end_marks(name); exit }")): end it there"
	elif [ ! -s "$file" ]; then
		fail "$writer printed nothing for $rel's $name"
	elif ! ended "$file"; then
		fail "$writer's output for $rel's $name is not ended (its last line, or its code block)"
	else
		return 0
	fi
	return 1
}

# shown DOC NAME FILE: the writer of DOC's block NAME (VESKNS_WRITER,
# whose veskns_writes() declares it) writes FILE's lines into its tree
# (VESKNS_WRITTEN), which make docs copies into DOC, and holds DOC to
# them: a difference fails, naming make docs. Under make docs
# (VESKNS_DOCS=write) a difference is what it copies, and passes.
# shown --whole DOC NAME FILE: DOC is FILE's lines whole, for files that
# hold no block marks (debian/'s); NAME is what the writers call it.
shown() {
	local whole='' doc name file rel writer=${VESKNS_WRITER:-a test} out
	[ "$1" = --whole ] && { whole=1; shift; }
	doc=$1 name=$2 file=$3
	rel=$(realpath --relative-to="$top" "$doc")
	if ! writes "$doc" "$name"; then
		fail "$writer shows $rel's $name, but does not write it: each block has one writer, the test whose veskns_writes() names $rel:$name; another test holds its output to the facts"
		return
	fi
	writable "$writer" "$rel" "$doc" "$name" "$file" $whole || return
	out=${VESKNS_WRITTEN:?the writer\'s tree}/$rel/$name
	{ mkdir -p "$(dirname "$out")" && cp "$file" "$out"; } || { fail "cannot write $out"; return; }
	# what DOC shows of NAME now.
	if { if [ -n "$whole" ]; then cat "$doc"; else block "$doc" "$name"; fi; } | cmp -s - "$file"; then
		pass "$rel shows $name as it is"
	elif [ "${VESKNS_DOCS:-}" = write ]; then
		pass "$rel: $name written for make docs to copy"
	else
		fail "$rel's $name is not what the code shows now; make docs writes it:"$'\n'"$({ if [ -n "$whole" ]; then
			cat "$doc"; else block "$doc" "$name"; fi; } | diff - "$file")"
	fi
}

# reworded DOC OLD NEW: DOC's text OLD, in its prose, is to read NEW: the
# writer records it in its tree, for make docs to replace there.
reworded() {
	local rel
	rel=$(realpath --relative-to="$top" "$1")
	mkdir -p "${VESKNS_WRITTEN:?the writer\'s tree}/words" && printf '%s\t%s\t%s\n' "$rel" "$2" "$3" \
		>>"$VESKNS_WRITTEN/words/${VESKNS_WRITER:?the writer}"
}

# with_block DOC NAME FILE: DOC's lines, with those of its block NAME
# FILE's.
with_block() {
	awk -v name="$2" -v body="$3" "$marks_awk
		ends(\$0, name) { while ((getline l <body) > 0) print l; on = 0 }
		!on { print }
		opens(\$0, name) { on = 1 }" "$1"
}
# with_words FILE OLD NEW: FILE's lines, each OLD in them NEW.
with_words() {
	awk -v old="$2" -v new="$3" '{ out = ""; while (i = index($0, old)) {
		out = out substr($0, 1, i - 1) new; $0 = substr($0, i + length(old)) } print out $0 }' "$1"
}
# put_files FILE DOC...: each FILE becomes the DOC after it, all or none:
# each is copied beside its DOC first, then all are renamed into place, so
# that a write that fails (a read-only tree, a full disk) leaves every DOC
# as it was; it fails, naming the DOC and why.
put_files() {
	local news=() dests=() new err
	while [ $# -ge 2 ]; do
		new=$(dirname "$2")/.${2##*/}.new
		if ! err=$(cp --no-preserve=mode,ownership "$1" "$new" 2>&1); then
			rm -f "$new" "${news[@]}"
			fail "cannot write ${2#"$top"/}: ${err##*: }; left as it was${dests[0]:+, and so are ${dests[*]#"$top"/}}"
			return 1
		fi
		news+=("$new") dests+=("$2")
		shift 2
	done
	local i
	for i in "${!news[@]}"; do
		mv -f "${news[$i]}" "${dests[$i]}" || { rm -f "${news[@]:$i}"; fail "cannot write ${dests[$i]#"$top"/}"; return 1; }
	done
}
# write_block DOC NAME FILE: the block NAME of DOC becomes FILE's lines.
write_block() {
	local out
	out=$(mktemp "$tmp/block.XXXXXX") && with_block "$1" "$2" "$3" >"$out" && put_files "$out" "$1"
}

# copy_written TOP TREE...: make docs's copying. Each block the trees'
# writers declare (TREE/tests/writers.txt) becomes what its writer wrote
# in TREE, in the documents at TOP, and each word they recorded is
# replaced there; all or none, every other line kept. A block its writer
# wrote nothing for (a writer not run, or stopped before it) is left as
# it was, and said so; one that cannot be written (no such block, an
# output empty or not ended) fails, naming its writer, and no document
# is written.
copy_written() {
	local into=$1 tree list test blocks entry file name from new bad=0 changed=() put=() words
	shift
	mkdir -p "$tmp/copy" || return 1
	for tree in "$@"; do
		list=$tree/tests/writers.txt
		[ -s "$list" ] || { fail "no writers listed in $list: configure the tree with its tests (make check)"; return 1; }
		while IFS='|' read -r test blocks; do
			[ -n "$test" ] || continue
			while IFS= read -r entry; do
				file=${entry%%:*} name=${entry#*:}
				from=$(written_dir "$tree")/$file/$name
				if [ ! -f "$from" ]; then
					echo "not written: $test wrote no $file's $name (not run, or stopped before it): left as it was"
					continue
				fi
				new=$tmp/copy/$file
				[ -f "$new" ] || { mkdir -p "$(dirname "$new")" && cp "$into/$file" "$new" && changed+=("$file"); } ||
					return 1
				case $file in
				debian/*) writable "$test" "$file" "$new" "$name" "$from" --whole && cp "$from" "$new" ;;
				*) writable "$test" "$file" "$new" "$name" "$from" && with_block "$new" "$name" "$from" >"$new.next" &&
					mv "$new.next" "$new" ;;
				esac || bad=1
			done < <(tr '|' '\n' <<<"$blocks")
		done <"$list"
		for words in "$(written_dir "$tree")"/words/*; do
			[ -f "$words" ] || continue
			while IFS=$'\t' read -r file old new_text; do
				new=$tmp/copy/$file
				[ -f "$new" ] || { mkdir -p "$(dirname "$new")" && cp "$into/$file" "$new" && changed+=("$file"); } ||
					return 1
				with_words "$new" "$old" "$new_text" >"$new.next" && mv "$new.next" "$new" || bad=1
			done <"$words"
		done
	done
	[ $bad = 0 ] || { fail "make docs wrote no document: each left as it was"; return 1; }
	for file in "${changed[@]}"; do
		cmp -s "$tmp/copy/$file" "$into/$file" || put+=("$tmp/copy/$file" "$into/$file")
	done
	[ ${#put[@]} = 0 ] || put_files "${put[@]}" || return 1
	for ((i = 1; i < ${#put[@]}; i += 2)); do echo "written: ${put[$i]#"$into"/}"; done
}
