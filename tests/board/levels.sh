#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Every level boots on some board: for each level, the installed
# qemu-system-arm has one of its boards, machine and core. A board that
# qemu lacks is not run, so a level with none left would boot nowhere.
# usage: levels.sh LEVEL|MACHINE|CPU[|MACHINE|CPU...]...
#   one argument per level, with its boards; CPU empty for the machine's
#   own core. The test sets QEMU_SYSTEM_ARM to the qemu the build found.
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
version=$(qemu_version)
[ -n "$version" ] || { fail "no version from ${QEMU_SYSTEM_ARM:-qemu-system-arm} --version"; exit 1; }
# The probe can say no: it finds neither a machine nor a core that no qemu
# has, on the first board given.
IFS='|' read -ra f <<<"${1:-}"
{ [ -n "$(qemu_lacks veskns-none '')" ] && [ -n "$(qemu_lacks "${f[1]:-}" veskns-none)" ]; } ||
	fail "QEMU $version's lists name a machine or a core 'veskns-none': the probe proves nothing"
for arg in "$@"; do
	IFS='|' read -ra f <<<"$arg"
	level=${f[0]} runs='' lacks=''
	for ((i = 1; i < ${#f[@]}; i += 2)); do
		machine=${f[i]} cpu=${f[i + 1]:-}
		board=$machine${cpu:+ -cpu $cpu}
		lacking=$(qemu_lacks "$machine" "$cpu")
		if [ -z "$lacking" ]; then runs="$runs, $board"; else lacks="$lacks, $board (no $lacking)"; fi
	done
	if [ -n "$runs" ]; then
		pass "$level boots on QEMU $version: ${runs#, }${lacks:+; not run: ${lacks#, }}"
	else
		fail "$level has no board that QEMU $version runs${lacks:+: ${lacks#, }}"
	fi
done
exit $status
