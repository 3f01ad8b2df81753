# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# Sourced by every script of the tests and the benchmark: one way to say
# ok and FAIL, ELF facts, booting a board, and the blocks of the documents
# that show what the code prints.
set -uo pipefail
status=0
tmp=$(mktemp -d) && trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; status=1; }
pass() { echo "ok: $*"; }

# pre_eabi FILE: every ELF header in FILE says EABI version 0 (the GNU
# convention before the EABI, the top byte of e_flags) and software FP.
pre_eabi() {
	local flags n=0 bad=0
	while read -r flags; do
		n=$((n + 1))
		(( (flags >> 24) == 0 )) || { echo "FAIL: $1: EABI version $((flags >> 24)), want 0"; bad=1; }
		(( flags & 0x200 )) || { echo "FAIL: $1: e_flags $flags lack the software-FP bit"; bad=1; }
	done < <("${READELF:-readelf}" -h "$1" | awk '/Flags:/ {print $2}' | tr -d ,)
	(( n > 0 )) || { echo "FAIL: $1: no ELF header"; return 1; }
	return $bad
}

# boot BOARD IMAGE: runs IMAGE on the emulated BOARD, in a privileged mode
# with semihosting, for BOOT_SECONDS at most; its output in $tmp/boot.log,
# the exit status qemu-system-arm's (124: no end in time).
boot() {
	QEMU_AUDIO_DRV=none timeout "${BOOT_SECONDS:-10}" "${QEMU_SYSTEM_ARM:-qemu-system-arm}" -M "$1" \
		-display none -monitor none -serial none -semihosting -kernel "$2" </dev/null >"$tmp/boot.log" 2>&1
}

# A block of a document is the lines between a line "<!-- NAME -->" and a
# line "<!-- end NAME -->" (in a manual page, ".\" NAME" and ".\" end NAME").
# block DOC NAME: those lines.
block() {
	awk -v name="$2" '$0 == "<!-- end " name " -->" || $0 == ".\\\" end " name { exit }
		on { print }
		$0 == "<!-- " name " -->" || $0 == ".\\\" " name { on = 1 }' "$1"
}

# write_block DOC NAME FILE: the block NAME of DOC becomes FILE's lines.
write_block() {
	awk -v name="$2" -v body="$3" '
		$0 == "<!-- end " name " -->" || $0 == ".\\\" end " name { while ((getline l <body) > 0) print l; on = 0 }
		!on { print }
		$0 == "<!-- " name " -->" || $0 == ".\\\" " name { on = 1 }' "$1" >"$1.new" && mv "$1.new" "$1"
}

# shown DOC NAME FILE: the block NAME of DOC shows FILE's lines. With
# VESKNS_DOCS=write (make docs) it is written so; otherwise a difference
# fails, naming make docs.
shown() {
	local doc=$1 name=$2 file=$3
	if ! grep -qxF -e "<!-- $name -->" -e ".\\\" $name" "$doc"; then
		fail "${doc##*/} has no block '$name' to show it in"
	elif block "$doc" "$name" | cmp -s - "$file"; then
		pass "${doc##*/} shows $name as it is"
	elif [ "${VESKNS_DOCS:-}" = write ]; then
		write_block "$doc" "$name" "$file" && pass "${doc##*/}: $name written"
	else
		fail "${doc##*/}'s $name is not what the code shows now; make docs writes it:"$'\n'"$(block "$doc" "$name" | diff - "$file")"
	fi
}

# fenced FILE: FILE's lines as a Markdown code block.
fenced() { echo '```'; cat "$1"; echo '```'; }
