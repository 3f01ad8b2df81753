#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make docs's writing: in each TREE, the writers of the documents' blocks
# (the tests labelled docs) run, with the fixtures they need unless CTest
# options say otherwise, each writing what it shows into its tree
# (tests/lib/write.sh's shown); then what they wrote is copied into the
# documents, all or none (write.sh's copy_written). Nothing else is
# written: the benchmark's tables and picture are make bench's.
# usage: docs.sh [--copy] [--top=DIR] TREE... [-- CTEST OPTIONS...]
#   --copy: the copying alone, of what the writers last wrote.
#   --top: the documents' tree to copy into (default this tree's).
#   CTEST OPTIONS: make's (CTEST_SHOWN in the Makefile), or a test's.
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../tests/lib/lib.sh"
. "$(dirname "$0")/../tests/lib/write.sh"
trees=() copy='' docs=$top
while [ $# -gt 0 ] && [ "$1" != -- ]; do
	case $1 in
	--copy) copy=1 ;;
	--top=*) docs=${1#*=} ;;
	-*) echo "docs.sh: no option $1"; exit 2 ;;
	*) trees+=("$1") ;;
	esac
	shift
done
[ $# -gt 0 ] && shift
[ ${#trees[@]} -gt 0 ] || { echo "usage: docs.sh [--copy] [--top=DIR] TREE... [-- CTEST OPTIONS...]"; exit 2; }
if [ -z "$copy" ]; then
	for tree in "${trees[@]}"; do
		VESKNS_DOCS="write" ctest --test-dir "$tree" -L docs "$@" || status=1
	done
fi
copy_written "$docs" "${trees[@]}" || status=1
exit $status
