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
	if grep -qE '(^|[ .])strcat_test_san$' "$tmp/targets" && grep -qE '(^|[ .])strcat_test_tsan$' "$tmp/targets" &&
		[ -z "$(suites "$tmp/plain")" ]; then pass "without a limit: both sanitizer suites built, none said not run"
	else fail "without a limit: $(suites "$tmp/plain" | head -3) $(grep -c strcat_test_ "$tmp/targets") suite targets"; fi
fi
exit $status
