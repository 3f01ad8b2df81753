#!/bin/sh
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# What the tests printed, from CTest's junit file (ctest --output-junit):
# each test's output, or TEST's alone, un-escaped as the test wrote it.
# make check reads the lines of tests not run from it, make check-fresh
# the proof's.
# usage: junit-out.sh FILE [TEST]
awk -v test="${2:-}" '
	/<testcase / { on = test == "" || index($0, "<testcase name=\"" test "\"") > 0 }
	on && /<system-out>/ { out = 1; sub(/^.*<system-out>/, "") }
	on && out && /<\/system-out>/ { out = 0; sub(/<\/system-out>.*$/, ""); if ($0 == "") next }
	on && out { print }
	/<\/testcase>/ { on = out = 0 }' "$1" |
	sed -e 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&apos;/'\''/g; s/&amp;/\&/g'
