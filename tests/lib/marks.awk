# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The marks of the documents' blocks, spelled here alone. A block is the
# lines between a line "<!-- NAME -->" and a line "<!-- end NAME -->"
# (in a manual page, ".\" NAME" and ".\" end NAME"); a block meant to be
# pasted into a kernel opens "<!-- paste: NAME -->" (".\" paste: NAME")
# instead. A code block in no block says why beside it, "<!-- not pasted:
# WHY -->" (".\" not pasted: WHY"). Read as awk functions by lib.sh's
# block readers (its marks_awk) and tests/paste/blocks.sh, and run by
# veskns_writes() with count set: the number of NAME's marks in a file.
#
# opens(LINE, NAME): LINE opens the block NAME; ends(LINE, NAME): it ends it.
function opens(l, n) { return l == "<!-- " n " -->" || l == "<!-- paste: " n " -->" || l == ".\\\" " n || l == ".\\\" paste: " n }
function ends(l, n) { return l == "<!-- end " n " -->" || l == ".\\\" end " n }
# an_open(LINE), an_end(LINE): LINE opens, or ends, a block;
# a_reason(LINE): LINE says why a code block is not pasted.
function an_open(l) {
	return l ~ /^<!-- / && l !~ /^<!-- (end |not pasted: |SPDX-)/ ||
		l ~ /^\.\\" ./ && l !~ /^\.\\" (end |not pasted: |SPDX-)/
}
function an_end(l) { return l ~ /^<!-- end .* -->$/ || l ~ /^\.\\" end / }
function a_reason(l) { return l ~ /^<!-- not pasted: .+ -->$/ || l ~ /^\.\\" not pasted: ./ }
# paste_name(LINE): the NAME of a block LINE opens for pasting, else "".
function paste_name(l) {
	if (l ~ /^<!-- paste: .* -->$/)
		return substr(l, 13, length(l) - 16)
	return l ~ /^\.\\" paste: / ? substr(l, 12) : ""
}
# end_marks(NAME): the end lines NAME's block may have, as a message says them.
function end_marks(n) { return "'<!-- end " n " -->', or '.\\\" end " n "' in a manual page" }
count && (opens($0, name) || ends($0, name)) { marks++ }
END { if (count) print marks + 0 }
