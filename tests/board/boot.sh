#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Boots a board image under qemu-system-arm. It passes when the image holds
# only pre-EABI code and ends through semihosting with success, having
# printed no FAIL line.
# usage: boot.sh BOARD "LEVEL, CORE" IMAGE [DOC BUILD]
#   DOC: a document whose block "BOARD run" shows this run by hand, as the
#   command it gives, run here as written with BUILD (make's build folder)
#   in $BUILD; the image is then the one that command names.
#   The test sets READELF and QEMU_SYSTEM_ARM to the tools the build found.
. "$(dirname "$0")/../lib/lib.sh"
board=$1 what=$2 image=$3 doc=${4:-} build=${5:-}
pre_eabi "$image" || exit 1

if [ -n "$doc" ]; then
	cat >"$tmp/command" <<-'END'
	qemu-system-arm -M BOARD -display none -monitor none -serial none \
	      -chardev stdio,id=out -semihosting-config enable=on,chardev=out \
	      -kernel $BUILD/arm/tests/board-BOARD; echo "exit $?"
	END
	sed -i "s/BOARD/$board/g" "$tmp/command"
	BUILD=$build QEMU_AUDIO_DRV=none timeout "${BOOT_SECONDS:-10}" bash "$tmp/command" \
		</dev/null >"$tmp/boot.log" 2>"$tmp/qemu.log"
	rc=$?
	{ sed '1s/^/$ /' "$tmp/command"; cat "$tmp/boot.log"; } >"$tmp/run"
	fenced "$tmp/run" >"$tmp/shown"
	shown "$doc" "$board run" "$tmp/shown"
	# The command's last line is qemu's exit status.
	[ $rc = 0 ] && { rc=$(tail -n 1 "$tmp/boot.log"); rc=${rc#exit }; sed -i '$d' "$tmp/boot.log"; }
else
	boot "$board" "$image"
	rc=$?
fi
# What the image said; a runaway board can print without end.
head -n 40 "$tmp/boot.log"
lines=$(wc -l <"$tmp/boot.log")
[ "$lines" -le 40 ] || echo "($((lines - 40)) more lines)"
# A check or an exception says FAIL; the vectors report undefined
# instructions and aborts at once, so a time-out is a true hang.
[ "$rc" != 124 ] && grep -q '^FAIL' "$tmp/boot.log" && rc=failed
case $rc in
failed) fail "$board ($what): a check failed or an exception was taken" ;;
0) pass "$board ($what): every check passed in kernel mode" ;;
124) fail "$board ($what) hung: no result within ${BOOT_SECONDS:-10} s" ;;
*) fail "$board ($what): qemu-system-arm exited $rc" ;;
esac
[ $status = 0 ] || qemu_said
exit $status
