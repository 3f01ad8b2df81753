#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Make's refusals of folders, in one line, and what passes beside them: a
# blank in the tree's path, in BUILD, DESTDIR or mandir; TREES naming no tree.
# usage: refusals.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1
blank="$tmp/with blank"
copy_tree "$src" "$copy" || exit 1
passes "make in a folder without a blank" make.log make
passes "make CC=gcc CXX=g++" gcc.log make CC=gcc CXX=g++
refused "make BUILD='$blank'" build.log BUILD "$blank" -- make BUILD="$blank"
refused "make TREES=x86" trees.log "TREES 'x86'" host arm -- make TREES=x86
refused "make TREES=" trees.log "TREES ''" host arm -- make TREES=
[ ! -e "$blank" ] || fail "make BUILD='$blank' made it"
passes "make BUILD=$copy/build" build.log make BUILD="$copy/build"
refused "make install DESTDIR='$blank'" destdir.log DESTDIR "$blank" -- make install DESTDIR="$blank"
[ ! -e "$blank" ] || fail "make install DESTDIR='$blank' installed into it"
refused "make install mandir='$blank'" mandir.log mandir "$blank" -- make install DESTDIR="$tmp/stage" mandir="$blank"
passes "make install DESTDIR=$tmp/stage" destdir.log make install DESTDIR="$tmp/stage"
mkdir -p "$blank" && copy_tree "$src" "$blank/veskns" || exit 1
at=$blank/veskns refused "make in '$blank/veskns'" tree.log "$blank/veskns" -- make
[ ! -e "$blank/veskns/build" ] || fail "make in '$blank/veskns' built there"
exit $status
