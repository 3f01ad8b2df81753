#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Boots a board image under qemu-system-arm. It passes when the image holds
# only pre-EABI code and ends through semihosting with success, having
# printed no FAIL line.
# usage: boot.sh BOARD "LEVEL, CORE" IMAGE   (tools from READELF QEMU_SYSTEM_ARM;
#        SHOWN_IN: a document whose transcript of this board must match)
set -u
board=$1 what=$2 image=$3
: "${READELF:=readelf}" "${QEMU_SYSTEM_ARM:=qemu-system-arm}" "${BOOT_SECONDS:=10}"

. "$(dirname "$0")/../elf.sh"
pre_eabi "$image" || exit 1

log=$(mktemp) && trap 'rm -f "$log"' EXIT
QEMU_AUDIO_DRV=none timeout "$BOOT_SECONDS" "$QEMU_SYSTEM_ARM" -M "$board" \
	-display none -monitor none -serial none -semihosting -kernel "$image" \
	</dev/null >"$log" 2>&1
rc=$?
# What the image said; a runaway board can print without end.
head -n 40 "$log"
lines=$(wc -l <"$log")
[ "$lines" -le 40 ] || echo "($((lines - 40)) more lines)"
# A document that shows this board's run by hand shows what it printed.
if [ -n "${SHOWN_IN:-}" ]; then
	. "$(dirname "$0")/../shown.sh"
	shown "$SHOWN_IN" "\$ qemu-system-arm -M $board " | grep -Ev '^(\$ |      |exit [0-9]+$)' >"$log.shown"
	if [ -s "$log.shown" ] && diff -u "$log.shown" "$log" >"$log.diff"; then
		echo "ok: $SHOWN_IN shows what $board printed"
	else
		echo "FAIL: $SHOWN_IN does not show what $board printed:"; cat "$log.diff"; rc=failed
	fi
	rm -f "$log.shown" "$log.diff"
fi
# A check or an exception says FAIL; the vectors report undefined
# instructions and aborts at once, so a time-out is a true hang.
[ "$rc" != 124 ] && grep -q '^FAIL' "$log" && rc=failed
case $rc in
failed) echo "FAIL: $board ($what): a check failed or an exception was taken" ;;
0) echo "ok: $board ($what): every check passed in kernel mode" ;;
124) echo "FAIL: $board ($what) hung: no result within $BOOT_SECONDS s" ;;
*) echo "FAIL: $board ($what): qemu-system-arm exited $rc" ;;
esac
[ "$rc" = 0 ]
