#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The README's make prove, run from the top of the tree with the job count
# make check was given (VESKNS_JOBS), in the tests' own environment.
# usage: proof.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1
(cd "$src" && make ${VESKNS_JOBS:+-j"$VESKNS_JOBS"} prove) || status=1
exit $status
