#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# A sanitizer suite that cannot run under the process's limits, a limit on
# its address space (ulimit -v), is not run, as a board QEMU lacks is not:
# decided when the host tree is configured, its one test saying why in one
# line, naming the limit. Configured without the limit, the suites are
# built (their tests are found as they build).
# usage: limits.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1 limit=4194304
copy_tree "$src" "$copy" || exit 1
# A limit this machine does not apply cannot be tried: qemu-user, for one,
# takes no limit on a program's address space (setrlimit RLIMIT_AS).
held=$(bash -c "ulimit -v $limit && ulimit -v" 2>&1)
if [ "$held" != "$limit" ]; then
	echo "not run: ulimit -v $limit does not hold here, it reads back '$held' (an emulator such as qemu-user applies none)"
	exit 0
fi
# suites TREE: the sanitizer suites' tests of TREE, a line each.
suites() { ctest --test-dir "$1" -N | sed -nE 's/^ *Test +#[0-9]+: (host\.unit\.t?san(\..*)?)$/\1/p'; }
passes "cmake --preset host under ulimit -v $limit" limited.log bash -c "ulimit -v $limit && cmake --preset host -B '$tmp/limited'"
for suite in san tsan; do
	if [ "$(suites "$tmp/limited" | grep -c "^host\.unit\.$suite")" = 1 ] &&
		ctest --test-dir "$tmp/limited" -R "^host\.unit\.$suite\$" -V >"$tmp/run.log" 2>&1 &&
		grep -E "^[0-9]+: not run: .*ulimit -v" "$tmp/run.log" | grep -qF "$limit KiB"; then
		pass "under ulimit -v: host.unit.$suite alone, not run, saying: $(grep -m1 -oE '^[0-9]+: not run: .*' "$tmp/run.log")"
	else fail "under ulimit -v: host.unit.$suite:"$'\n'"$(suites "$tmp/limited" | head -3)"; cat "$tmp/run.log"; fi
done
if [ "$(ulimit -v)" != unlimited ]; then
	echo "not tried: this test runs under ulimit -v $(ulimit -v), so no tree of its own has the suites"
else
	passes "cmake --preset host without a limit" plain.log cmake --preset host -B "$tmp/plain"
	cmake --build "$tmp/plain" --target help >"$tmp/targets" 2>&1
	# Without a limit no suite is left out for one: each is built, or not
	# run for another reason of this machine's (an emulator's), said so.
	left=$(suites "$tmp/plain")
	[ -z "$left" ] || ctest --test-dir "$tmp/plain" -R '^host\.unit\.t?san$' -V >"$tmp/plain-run.log" 2>&1
	for suite in san tsan; do
		if grep -qx "host\.unit\.$suite" <<<"$left"; then
			if grep -q 'ulimit -v' "$tmp/plain-run.log"; then fail "without a limit: host.unit.$suite said not run for one"
			else pass "without a limit: host.unit.$suite not run for another reason: $(grep -m1 -oE 'not run: .{0,80}' "$tmp/plain-run.log")"; fi
		elif grep -qE "(^|[ .])strcat_test_$suite\$" "$tmp/targets"; then pass "without a limit: the $suite suite built"
		else fail "without a limit: no strcat_test_$suite target and no test saying why"; fi
	done
fi
exit $status
