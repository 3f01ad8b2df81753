#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Each preset's tree alone in a fresh copy of the tree, as an editor
# configures it: the ARM tree's tests that need the host tree are not
# run, each saying in one line what to run first, and its install
# fixture installs the ARM tree alone; the host tree's installs the host
# tree alone. With the host tree built beside it, the ARM tree runs them.
# usage: presets.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1
copy_tree "$src" "$copy" || exit 1
# tests TREE LOG REGEX: the tree's tests of those names, under CTest, the
# output of each, from CTest's junit file, in $tmp/LOG.
tests() {
	local tree=$1 log=$2
	ctest --test-dir "$copy/build/$tree" -R "$3" --output-junit "$tmp/$log.xml" >"$tmp/$log.ctest" 2>&1
	local rc=$?
	sed -nE 's/^.*<system-out>//; /^not run: /p' "$tmp/$log.xml" 2>/dev/null | sed 's/&apos;/\x27/g; s/&amp;/\&/g' >"$tmp/$log"
	return $rc
}
needs_host='^arm\.(install\.paths|install\.uninstall|docs\.write|make)$'

passes "cmake --preset arm, alone in a fresh copy" arm.log cmake --preset arm
if tests arm skipped.log "$needs_host"; then
	n=$(grep -c "cmake --workflow --preset host first, or make check" "$tmp/skipped.log")
	if [ "$n" = 4 ] && [ "$(wc -l <"$tmp/skipped.log")" = 4 ]; then
		pass "the ARM tree alone: its 4 tests that need the host tree are not run, each naming what to run"
	else fail "the ARM tree alone: $n of 4 tests that need the host tree say what to run"; said skipped.log ctest; fi
else
	fail "the ARM tree alone: the tests that need the host tree fail"; said skipped.log.ctest ctest
fi
# The install fixture, of the ARM archive alone.
passes "the ARM archive built" arm-build.log cmake --build build/arm --target veskns
if tests arm install.log '^arm\.install$'; then
	if [ -f "$copy/build/arm/tests/stage/usr/lib/arm-apcs-gnu/libveskns.a" ] &&
		[ -z "$(find "$copy/build/arm/tests/stage" -path '*/lib/*-linux-gnu*/libveskns.a')" ]; then
		pass "the ARM tree alone: its install fixture installs the ARM tree alone"
	else fail "the ARM tree alone: its install fixture installs other trees: $(cd "$copy/build/arm/tests/stage" && find . -name libveskns.a)"; fi
else
	fail "the ARM tree alone: its install fixture fails"; said install.log.ctest ctest
fi

# The host tree alone, beside an ARM tree that has its archive and tests:
# it installs both; without them (a fresh copy), the host tree alone.
passes "cmake --preset host beside the ARM tree" host.log cmake --preset host
passes "the host archive built" host-build.log cmake --build build/host --target veskns
if tests host host-install.log '^host\.install$' && [ -f "$copy/build/host/tests/stage/usr/lib/arm-apcs-gnu/libveskns.a" ]; then
	pass "the host tree beside the ARM tree: its install fixture installs both"
else fail "the host tree beside the ARM tree: its install fixture fails or installs no ARM archive"; said host-install.log.ctest ctest; fi
# The ARM tree, configured again with the host tree built beside it,
# runs what it left out: make docs's copying, of both trees' writers.
passes "cmake --preset arm beside the host tree" arm-again.log cmake --preset arm
if tests arm both.log '^arm\.docs\.write$'; then
	if [ ! -s "$tmp/both.log" ]; then pass "the ARM tree beside the host tree runs the tests that need it"
	else fail "the ARM tree beside the host tree still leaves out a test that needs it"; said both.log ctest; fi
else
	fail "the ARM tree beside the host tree: arm.docs.write fails"; said both.log.ctest ctest
fi

rm -rf "$copy" && copy_tree "$src" "$copy" || exit 1
passes "cmake --preset host, alone in a fresh copy" host-alone.log cmake --preset host
passes "the host archive built" host-alone-build.log cmake --build build/host --target veskns
if tests host host-alone-install.log '^host\.install$'; then
	if [ -z "$(find "$copy/build/host/tests/stage" -path '*/arm-apcs-gnu/*libveskns.a')" ]; then
		pass "the host tree alone: its install fixture installs the host tree alone"
	else fail "the host tree alone: its install fixture installs an ARM archive"; fi
else
	fail "the host tree alone: its install fixture fails"; said host-alone-install.log.ctest ctest
fi
exit $status
