#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make -j3 shares its job slots with the library's builds: no job server
# warning, and both archives built.
# usage: jobserver.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1
copy_tree "$src" "$copy" || exit 1
passes "make -j3" make.log make -j3
if grep -qi 'jobserver' "$tmp/make.log"; then
	fail "make -j3 warns of its job server: the builds do not share its slots"; said make.log "make -j3"
else pass "make -j3: no job server warning"; fi
if [ -f "$copy/build/host/libveskns.a" ] && [ -f "$copy/build/arm/libveskns.a" ]; then pass "both archives built"
else fail "make -j3 left an archive unbuilt"; fi
exit $status
