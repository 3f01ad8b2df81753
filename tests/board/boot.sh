#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Boots a board image under qemu-system-arm. It passes when the image holds
# only pre-EABI code and ends through semihosting with success, having
# printed no FAIL line.
# usage: boot.sh BOARD "LEVEL, CORE" IMAGE [DOC SHOWN_PATH]
#   DOC: a document whose block "BOARD run" shows this run by hand, the
#   image named SHOWN_PATH there. Tools from READELF, QEMU_SYSTEM_ARM.
board=$1 what=$2 image=$3 doc=${4:-} shown_path=${5:-}
. "$(dirname "$0")/../lib.sh"
pre_eabi "$image" || exit 1

boot "$board" "$image"
rc=$?
# What the image said; a runaway board can print without end.
head -n 40 "$tmp/boot.log"
lines=$(wc -l <"$tmp/boot.log")
[ "$lines" -le 40 ] || echo "($((lines - 40)) more lines)"
if [ -n "$doc" ]; then
	{
		echo "\$ qemu-system-arm -M $board -display none -monitor none -serial none \\"
		echo "      -semihosting -kernel $shown_path; echo \"exit \$?\""
		cat "$tmp/boot.log"
		echo "exit $rc"
	} >"$tmp/run"
	fenced "$tmp/run" >"$tmp/shown"
	shown "$doc" "$board run" "$tmp/shown"
fi
# A check or an exception says FAIL; the vectors report undefined
# instructions and aborts at once, so a time-out is a true hang.
[ "$rc" != 124 ] && grep -q '^FAIL' "$tmp/boot.log" && rc=failed
case $rc in
failed) fail "$board ($what): a check failed or an exception was taken" ;;
0) pass "$board ($what): every check passed in kernel mode" ;;
124) fail "$board ($what) hung: no result within ${BOOT_SECONDS:-10} s" ;;
*) fail "$board ($what): qemu-system-arm exited $rc" ;;
esac
exit $status
