#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make docs's copying (tools/docs.sh --copy), on a copy of the documents:
# every block the two trees' writers declare has one writer; with each
# drifted, and a prose word reworded, the copying of the blocks as they
# stand writes each back and leaves every other line as it was. What the
# writers wrote in make check is theirs to hold to the documents, not
# this test's: the blocks copied here are the documents' own. A written
# block that is empty or not ended, or a block with no end line, is
# refused, naming the writer, by the copying and by the writer's shown
# alike, every document left as it was.
# usage: check-write.sh --src=DIR --host=TREE --arm=TREE
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/../lib/write.sh"
# The options, which named sets.
declare src host arm
named src host arm -- "$@"
read_facts
docs=$tmp/docs
# copy TOP TREE...: make docs's copying into TOP of what the TREEs hold.
copy() { bash "$src/tools/docs.sh" --copy --top="$1" "${@:2}" >"$tmp/copy.log" 2>&1; }

# Each block's writer, of both trees: one a block.
for tree in "$host" "$arm"; do
	[ -s "$tree/tests/writers.txt" ] || { fail "no writers listed in $tree/tests/writers.txt: configure both trees (make check)"; exit 1; }
	while IFS='|' read -r test blocks; do
		[ -z "$test" ] || tr '|' '\n' <<<"$blocks" | sed "s/^/${tree##*/}|$test|/"
	done <"$tree/tests/writers.txt"
done | sort -t'|' -k3 >"$tmp/writers"
twice=$(cut -d'|' -f3 "$tmp/writers" | uniq -d)
if [ -n "$twice" ]; then
	fail "blocks with more than one writer, each of which must have one:"$'\n'"$(grep -F -f <(echo "$twice") "$tmp/writers")"
else
	pass "each of the $(wc -l <"$tmp/writers") blocks has one writer"
fi

# Trees whose writers wrote the blocks as the documents stand; the copy
# of the documents with each drifted.
echo drifted >"$tmp/drift"
while IFS='|' read -r tree test entry; do
	file=${entry%%:*} name=${entry#*:}
	out=$tmp/$tree/tests/written/$file/$name
	mkdir -p "$(dirname "$out")" "$(dirname "$docs/$file")" || exit 1
	[ -f "$docs/$file" ] || cp "$src/$file" "$docs/$file"
	case $file in
	debian/*) cp "$src/$file" "$out" && cp "$tmp/drift" "$docs/$file" ;;
	*) block "$src/$file" "$name" >"$out" && write_block "$docs/$file" "$name" "$tmp/drift" ;;
	esac || exit 1
done <"$tmp/writers"
for tree in host arm; do mkdir -p "$tmp/$tree/tests" && cp "${!tree}/tests/writers.txt" "$tmp/$tree/tests/" || exit 1; done
# ... and a place of the default level in the prose, reworded.
said="By default the archive is for $default_level"
with_words "$docs/README.md" "$said" "By default the archive is for ARMv0" >"$docs/README.md.drifted" &&
	mv "$docs/README.md.drifted" "$docs/README.md" || exit 1
mkdir -p "$tmp/arm/tests/written/words" &&
	printf '%s\t%s\t%s\n' README.md "By default the archive is for ARMv0" "$said" >"$tmp/arm/tests/written/words/arm.docs"
if copy "$docs" "$tmp/host" "$tmp/arm"; then
	pass "make docs copied $(wc -l <"$tmp/writers") drifted blocks and a word"
else
	fail "make docs's copying into the drifted copy:"$'\n'"$(cat "$tmp/copy.log")"
fi
while IFS= read -r file; do
	if cmp -s "$src/$file" "$docs/$file"; then
		pass "$file written back as it stands, every other line kept"
	else
		fail "make docs's copying left $file otherwise than the blocks it copied:"$'\n'"$(diff "$src/$file" "$docs/$file")"
	fi
done < <(cut -d'|' -f3 "$tmp/writers" | cut -d: -f1 | sort -u)

# The refusals: a document with a block x, one whose block has no end
# line; an output that is ended, empty, or not ended in its code block or
# its line. By the copying, every document left as it was, and by the
# writer's shown, each naming the writer some.writer.
mkdir -p "$tmp/top" "$tmp/tree/tests"
printf 'before\n<!-- x -->\nold\n<!-- end x -->\nafter\n' >"$tmp/doc.md"
printf 'before\n<!-- x -->\nold\n' >"$tmp/open.md"
printf 'some.writer|doc.md:x|open.md:x\n' >"$tmp/tree/tests/writers.txt"
# shellcheck disable=SC2016 # Markdown's fences
printf '```\nnew\n```\n' >"$tmp/good"
printf '' >"$tmp/empty"
printf '```\nnew\n' >"$tmp/open-fence"
printf 'new' >"$tmp/open-line"
# given DOC OUTPUT: the top's documents as they were, and some.writer's
# output for DOC's block x alone.
given() {
	cp "$tmp/doc.md" "$tmp/open.md" "$tmp/top/" && rm -rf "$tmp/tree/tests/written" &&
		mkdir -p "$tmp/tree/tests/written/$1" && cp "$tmp/$2" "$tmp/tree/tests/written/$1/x"
}
# shown_as DOC OUTPUT [DOCS_MODE]: shown, as the writer some.writer calls it.
shown_as() {
	given "$1" "$2" && rm -rf "$tmp/shown" && (top=$tmp/top status=0 VESKNS_DOCS=${3:-} VESKNS_WRITER=some.writer VESKNS_WRITES='doc.md:x|open.md:x' \
		VESKNS_WRITTEN=$tmp/shown; shown "$tmp/top/$1" x "$tmp/$2"; exit $status) >"$tmp/out" 2>&1
}
# unchanged: the top's documents are as they were.
unchanged() { cmp -s "$tmp/doc.md" "$tmp/top/doc.md" && cmp -s "$tmp/open.md" "$tmp/top/open.md"; }
if given doc.md good && copy "$tmp/top" "$tmp/tree" && [ "$(block "$tmp/top/doc.md" x)" = "$(cat "$tmp/good")" ] &&
	[ "$(head -n 1 "$tmp/top/doc.md")" = before ] && [ "$(tail -n 1 "$tmp/top/doc.md")" = after ] &&
	grep -qxF "not written: some.writer wrote no open.md's x (not run, or stopped before it): left as it was" "$tmp/copy.log"; then
	pass "an ended output is copied into its block, and a block not written is left, said so"
else
	fail "an ended output was not copied as it is:"$'\n'"$(cat "$tmp/copy.log" "$tmp/top/doc.md")"
fi
for case in "doc.md empty" "doc.md open-fence" "doc.md open-line" "open.md good"; do
	# shellcheck disable=SC2086 # the case's two words
	set -- $case
	if given "$@" && copy "$tmp/top" "$tmp/tree"; then
		fail "make docs copied output '$2' into $1:"$'\n'"$(cat "$tmp/copy.log")"
	elif ! grep -q 'some\.writer' "$tmp/copy.log"; then
		fail "make docs's refusal of output '$2' for $1 does not name the writer:"$'\n'"$(cat "$tmp/copy.log")"
	elif ! unchanged; then
		fail "make docs refused output '$2' for $1, but changed a document"
	else
		pass "make docs refused output '$2' for $1, every document left: $(sed -n 's/^FAIL: //p' "$tmp/copy.log" | head -n 1)"
	fi
	if shown_as "$@"; then
		fail "the writer's shown passed output '$2' for $1:"$'\n'"$(cat "$tmp/out")"
	elif ! grep -q 'some\.writer' "$tmp/out"; then
		fail "the writer's refusal of output '$2' for $1 does not name it:"$'\n'"$(cat "$tmp/out")"
	elif [ -e "$tmp/shown/$1/x" ] || ! unchanged; then
		fail "the writer refused output '$2' for $1, but wrote it"
	else
		pass "the writer refused output '$2' for $1: $(sed -n 's/^FAIL: //p' "$tmp/out" | head -n 1)"
	fi
done

# The writer: what it shows is written into its tree whether or not the
# document shows it; a difference fails, naming make docs, but under make
# docs; a test that does not write the block may not show it.
if shown_as doc.md good; then
	fail "the writer passed a block the document does not show:"$'\n'"$(cat "$tmp/out")"
elif grep -q 'make docs writes it' "$tmp/out" && cmp -s "$tmp/good" "$tmp/shown/doc.md/x" && unchanged; then
	pass "the writer fails a block the document does not show, naming make docs, and writes it into its tree alone"
else
	fail "the writer's difference:"$'\n'"$(cat "$tmp/out")"
fi
if shown_as doc.md good write && cmp -s "$tmp/good" "$tmp/shown/doc.md/x" && unchanged; then
	pass "under make docs the writer writes the block into its tree, and passes"
else
	fail "under make docs the writer:"$'\n'"$(cat "$tmp/out")"
fi
block "$tmp/doc.md" x >"$tmp/same"
if shown_as doc.md same && grep -q 'shows x as it is' "$tmp/out" && cmp -s "$tmp/same" "$tmp/shown/doc.md/x"; then
	pass "the writer passes the block the document shows, and writes it into its tree"
else
	fail "the writer of the block the document shows:"$'\n'"$(cat "$tmp/out")"
fi
# shellcheck disable=SC2030 # the run's own count, apart from this script's
if given doc.md same && (top=$tmp/top status=0 VESKNS_WRITER=other.test VESKNS_WRITES='open.md:x' VESKNS_WRITTEN=$tmp/shown
	shown "$tmp/top/doc.md" x "$tmp/same"; exit $status) >"$tmp/out" 2>&1; then
	fail "a test that does not write doc.md's x showed it"
elif grep -q 'other\.test shows doc.md.s x, but does not write it' "$tmp/out"; then
	pass "a test that does not write a block may not show it: $(sed -n 's/^FAIL: //p' "$tmp/out")"
else
	fail "a test that does not write doc.md's x:"$'\n'"$(cat "$tmp/out")"
fi
# shellcheck disable=SC2031 # this script's count, which the run above leaves as it was
exit $status
