#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make docs's writing (docs-blocks, tools/docs.sh), on a copy of the documents with
# every block that a writer declares drifted: it must write each back as
# the documents stand, which make check holds to the code, and leave every
# other line as it was. A writer's output that is empty or not ended, or a
# block with no end line, is refused, naming the writer, the document left
# as it was.
# usage: check-write.sh SOURCE_DIR HOST_TREE ARM_TREE
. "$(dirname "$0")/../lib/lib.sh"
src=$1 host=$2 arm=$3
docs=$tmp/docs
for list in "$host/tests/writers.txt" "$arm/tests/writers.txt"; do
	[ -s "$list" ] || { fail "no writers listed in $list: configure both trees (make check)"; exit 1; }
	cut -d'|' -f2- "$list" | tr '|' '\n'
done | sort -u >"$tmp/blocks"
echo drifted >"$tmp/drift"
while IFS= read -r entry; do
	file=${entry%%:*} name=${entry#*:}
	[ -f "$docs/$file" ] || { mkdir -p "$(dirname "$docs/$file")" && cp "$src/$file" "$docs/$file"; }
	case $file in
	debian/*) cp "$tmp/drift" "$docs/$file" ;;
	*) write_block "$docs/$file" "$name" "$tmp/drift" ;;
	esac
done <"$tmp/blocks"
# make docs's writing, as make docs runs it, of the trees make check built
# (HOST_TREE and ARM_TREE, in one build folder), their fixtures left as
# they are (-FA .: every fixture; ctest 4 takes no value that starts with
# a -, as "-FA -" did).
if [ "$(dirname "$host")" != "$(dirname "$arm")" ]; then
	fail "$host and $arm are not one build folder's trees, which make docs writes from"
elif VESKNS_DOCS_TOP=$docs make -s -C "$src" docs-blocks BUILD="$(dirname "$arm")" CTEST_ARGS="-FA ." \
	>"$tmp/docs.log" 2>&1; then
	pass "make docs wrote $(wc -l <"$tmp/blocks") drifted blocks"
else
	fail "make docs on the drifted copy:"$'\n'"$(cat "$tmp/docs.log")"
fi
for file in $(cut -d: -f1 "$tmp/blocks" | sort -u); do
	if cmp -s "$src/$file" "$docs/$file"; then
		pass "$file written back as it stands, every other line kept"
	else
		fail "make docs left $file otherwise than it stands:"$'\n'"$(diff "$src/$file" "$docs/$file")"
	fi
done

# The refusals, through shown as a writer calls it: a document with a
# block x, and one whose block has no end line.
mkdir -p "$tmp/top"
printf 'before\n<!-- x -->\nold\n<!-- end x -->\nafter\n' >"$tmp/top/doc.md"
printf 'before\n<!-- x -->\nold\n' >"$tmp/top/open.md"
printf 'some.writer|doc.md:x|open.md:x\n' >"$tmp/writers"
# write DOC OUTPUT: shown as the writer some.writer, in writing mode.
write() {
	cp "$tmp/top/$1" "$tmp/before"
	(top=$tmp/top status=0 VESKNS_DOCS=write VESKNS_WRITER=some.writer VESKNS_WRITES='doc.md:x|open.md:x' \
		VESKNS_WRITERS=$tmp/writers; shown "$tmp/top/$1" x "$2"; exit $status) >"$tmp/out" 2>&1
}
printf '```\nnew\n```\n' >"$tmp/good"
printf '' >"$tmp/empty"
printf '```\nnew\n' >"$tmp/open-fence"
printf 'new' >"$tmp/open-line"
if write doc.md "$tmp/good" && [ "$(block "$tmp/top/doc.md" x)" = "$(cat "$tmp/good")" ] &&
	[ "$(head -n 1 "$tmp/top/doc.md")" = before ] && [ "$(tail -n 1 "$tmp/top/doc.md")" = after ]; then
	pass "an ended output is written into its block"
else
	fail "an ended output was not written as it is:"$'\n'"$(cat "$tmp/out" "$tmp/top/doc.md")"
fi
for case in "doc.md empty" "doc.md open-fence" "doc.md open-line" "open.md good"; do
	set -- $case
	if write "$1" "$tmp/$2"; then
		fail "$1 given output '$2' was not refused:"$'\n'"$(cat "$tmp/out")"
	elif ! grep -q 'some\.writer' "$tmp/out"; then
		fail "the refusal of $1 given '$2' does not name the writer:"$'\n'"$(cat "$tmp/out")"
	elif ! cmp -s "$tmp/before" "$tmp/top/$1"; then
		fail "$1 given '$2' was refused, but changed"
	else
		pass "$1 given '$2' refused, left as it was: $(sed -n 's/^FAIL: //p' "$tmp/out" | head -n 1)"
	fi
done
exit $status
