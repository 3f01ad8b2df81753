#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Boots a board image under qemu-system-arm. It passes when the image holds
# only pre-EABI code and ends through semihosting with success, having
# printed no FAIL line and nothing that it does not print. A board that the
# installed qemu lacks is not run (exit 77), unless it is one of the
# releases that the facts say run it.
# usage: boot.sh MACHINE CPU "LEVEL, CORE" RELEASES IMAGE [DOC BUILD]
#   CPU: qemu's core for the machine, empty for the machine's own.
#   RELEASES: the qemu releases (MAJOR.MINOR ...) that run the board.
#   DOC: a document whose block "board run" shows this run by hand, as the
#   command it gives, run here as written with BUILD (make's build folder)
#   in $BUILD; the image is then the one that command names.
#   The test sets READELF and QEMU_SYSTEM_ARM to the tools the build found.
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/../lib/write.sh"
machine=$1 cpu=$2 what=$3 releases=$4 image=$5 doc=${6:-} build=${7:-}
board=$machine${cpu:+ -cpu $cpu}
pre_eabi "$image" || exit 1

version=$(qemu_version)
lacking=$(qemu_lacks "$machine" "$cpu")
if [ -n "$lacking" ]; then
	for release in $releases; do
		[ "${version%.*}" = "$release" ] || continue
		fail "$board ($what): QEMU $version has no $lacking, though the facts give QEMU $release this board"
		exit 1
	done
	echo "not run: $board ($what): QEMU $version has no $lacking; QEMU ${releases// /, } runs it"
	exit 77
fi

if [ -n "$doc" ]; then
	# shellcheck disable=SC2016 # the shown command's own $?
	qemu_command "$board" "\$BUILD/$(realpath --relative-to="$build" "$image")"'; echo "exit $?"' >"$tmp/command"
	BUILD=$build QEMU_AUDIO_DRV=none timeout "${BOOT_SECONDS:-10}" bash "$tmp/command" \
		</dev/null >"$tmp/boot.log" 2>"$tmp/qemu.log"
	rc=$?
	{ sed '1s/^/$ /' "$tmp/command"; cat "$tmp/boot.log"; } >"$tmp/run"
	fenced "$tmp/run" >"$tmp/shown"
	shown "$doc" "board run" "$tmp/shown"
	# The command's last line is qemu's exit status.
	[ $rc = 0 ] && { rc=$(tail -n 1 "$tmp/boot.log"); rc=${rc#exit }; sed -i '$d' "$tmp/boot.log"; }
else
	boot "$machine" "$cpu" "$image"
	rc=$?
fi
# What the image said; a runaway board can print without end.
head -n 40 "$tmp/boot.log"
lines=$(wc -l <"$tmp/boot.log")
[ "$lines" -le 40 ] || echo "($((lines - 40)) more lines)"
# A check or an exception says FAIL; the vectors report undefined
# instructions and aborts at once, so a time-out is a true hang.
[ "$rc" != 124 ] && grep -q '^FAIL' "$tmp/boot.log" && rc=failed
# Standard output is the image's alone: its verdicts and the reports they
# show. What qemu says of itself (of its audio, or that a core is
# deprecated) is on standard error, and judges nothing.
other=$(grep -vE '^(ok|FAIL): |^  report: ' "$tmp/boot.log" | head -n 5)
[ -z "$other" ] || fail "$board: standard output holds lines that the image does not print:"$'\n'"$other"
case $rc in
failed) fail "$board ($what): a check failed or an exception was taken" ;;
0) [ -n "$other" ] || pass "$board ($what): every check passed in kernel mode" ;;
124) fail "$board ($what) hung: no result within ${BOOT_SECONDS:-10} s" ;;
*) fail "$board ($what): qemu-system-arm exited $rc" ;;
esac
[ $status = 0 ] || qemu_said
exit $status
