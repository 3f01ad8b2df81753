# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# What a document shows, for the checks that hold it to what the code
# prints or needs; sourced.

# shown FILE TEXT: the lines of FILE's fenced block whose first line starts
# with TEXT.
shown() {
	awk -v first="$2" '/^```/ { if (keep) exit; fence = !fence; n = 0; next }
		fence && n++ == 0 && index($0, first) == 1 { keep = 1 } keep' "$1"
}

# makefile FILE VAR: what FILE's Makefile lines "VAR += ..." add, on one line.
makefile() {
	sed -n "s/^$2 *+= *//p" "$1" | tr '\n' ' '
}
