#!/bin/sh
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# One run of make at a time in a build folder: COMMAND runs holding BUILD
# (flock(1) on the folder itself, so nothing is written for it), after
# one line saying so when another run holds it and this one waits. What
# COMMAND runs is part of this run: VESKNS_HOLDS, the folders held, lets
# a make of the same folder within it (make docs's docs-blocks, the
# install fixtures' make install) go ahead, and the lock's descriptor is
# inherited, so the folder stays held until the last of them ends.
# usage: hold.sh [--if-built ABSOLUTE] BUILD COMMAND...
#   --if-built: no folder is made for it (make install, uninstall): with
#   none, there is nothing to hold, and COMMAND runs as part of this run
#   of the folder's absolute path, ABSOLUTE.
if_built=
[ "$1" = --if-built ] && { if_built=$2; shift 2; }
build=$1
shift
# Held already by this run: taking it again would wait on itself.
[ ! -d "$build" ] || case " ${VESKNS_HOLDS:-} " in *" $(cd "$build" && pwd -P) "*)
	echo "make: the build folder $build is held by this run, which would take it again"; exit 1 ;;
esac
while :; do
	[ -z "$if_built" ] || [ -d "$build" ] || VESKNS_HOLDS="${VESKNS_HOLDS:+$VESKNS_HOLDS }$if_built" exec "$@"
	[ -d "$build" ] || made=1
	mkdir -p "$build" && exec 9<"$build" || exit 1
	if ! flock -n 9; then
		[ -n "${said:-}" ] || echo "make: another run of make holds the build folder $build: waiting for it to end"
		said=1
		flock 9 || exit 1
	fi
	# A run that held it may have removed it (make clean): then the
	# folder there now is another, and the lock is taken anew on it.
	# shellcheck disable=SC3013 # dash's test has -ef, as bash's does
	[ "$build" -ef /dev/fd/9 ] && break
done
held=$(cd "$build" && pwd -P) || exit 1
[ -n "${made:-}" ] || VESKNS_HOLDS="${VESKNS_HOLDS:+$VESKNS_HOLDS }$held" exec "$@"
# A folder made only to hold it goes again if the run put nothing there
# (a refusal before anything was configured).
rc=0
VESKNS_HOLDS="${VESKNS_HOLDS:+$VESKNS_HOLDS }$held" "$@" || rc=$?
rmdir "$build" 2>/dev/null || :
exit $rc
