#!/bin/sh
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make docs's writing: in each TREE, the tests labelled docs, the writers
# of the documents' blocks, run in writing mode (tests/lib/lib.sh's
# shown), with the fixtures they need unless CTest options say otherwise.
# usage: docs.sh TREE... [-- CTEST OPTIONS...]
#   CTEST OPTIONS: make's (CTEST_SHOWN in the Makefile), or a test's.
trees=
while [ $# -gt 0 ] && [ "$1" != -- ]; do trees="$trees $1"; shift; done
[ $# -gt 0 ] && shift
status=0
for tree in $trees; do
	VESKNS_DOCS=write ctest --test-dir "$tree" -L docs "$@" || status=1
done
exit $status
