#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Checks a built archive: what it defines and calls, that it is read-only and
# position-independent, and that the routine touches strings one byte at a time.
# usage: check-archive.sh arm|host ARCHIVE   (tools from READELF OBJDUMP NM CC)
set -u
arch=$1 archive=$2
: "${READELF:=readelf}" "${OBJDUMP:=objdump}" "${NM:=nm}" "${CC:=cc}"
status=0
fail() { echo "FAIL: $*"; status=1; }
pass() { echo "ok: $*"; }
tmp=$(mktemp -d) && trap 'rm -rf "$tmp"' EXIT

[ -s "$archive" ] || { echo "FAIL: no archive at $archive"; exit 1; }

if [ "$arch" = arm ]; then
	hdr=$("$READELF" -h "$archive")
	for want in 'Class: *ELF32' 'Data: .*little endian' 'Machine: *ARM' 'Flags: .*software FP'; do
		grep -Eq "$want" <<<"$hdr" || fail "ELF header lacks '$want'"
	done
	# EABI version is the top byte of e_flags; 0 is the pre-EABI GNU convention.
	while read -r flags; do
		(( (flags >> 24) == 0 )) || fail "EABI version $((flags >> 24)), want 0"
		(( flags & 0x200 )) || fail "e_flags $flags lacks the soft-float bit"
	done < <(awk '/Flags:/ {print $2}' <<<"$hdr" | tr -d ,)
	[ $status = 0 ] && pass "ELF32 little-endian ARM, EABI version 0, software FP"

	syms=$("$READELF" -sW "$archive")
	if grep -Eq ' \$t(\.|$)' <<<"$syms"; then fail "Thumb code (\$t mapping symbol)"
	elif awk '$4 == "FUNC" {print $2}' <<<"$syms" | grep -q '[13579bdf]$'; then
		fail "a Thumb function symbol (odd address)"
	else pass "ARM code only"; fi

	# ARMv4 has no bx or blx: code built for it must return with mov pc, lr.
	level=$("$READELF" -A "$archive" | awk '/Tag_CPU_arch:/ {print $2; exit}')
	if [ "$level" = v4 ]; then
		if "$OBJDUMP" -d "$archive" | grep -Eq $'\t(bx|blx)[a-z]*\t'; then
			fail "ARMv4 code holds bx or blx, which ARMv4 lacks"
		else pass "ARMv4 code without bx or blx"; fi
	fi
fi

defs=$("$NM" -g --defined-only "$archive" | awk 'NF == 3 {print $3}' | sort -u | tr '\n' ' ')
undefs=$("$NM" -u "$archive" | awk 'NF == 2 {print $2}' | sort -u | tr '\n' ' ')
[ "$defs" = "veskns_strcat " ] && pass "defines only veskns_strcat" ||
	fail "global definitions are '$defs', want only veskns_strcat"
[ "$undefs" = "veskns_kern_assert " ] && pass "refers only to veskns_kern_assert" ||
	fail "undefined symbols are '$undefs', want only veskns_kern_assert"

funcs=$("$NM" "$archive" | awk '$2 ~ /^[Tt]$/ {print $3}' | sort -u | tr '\n' ' ')
[ "$funcs" = "veskns_strcat " ] && pass "its only code is veskns_strcat" ||
	fail "code symbols are '$funcs', want only veskns_strcat"

calls=$("$OBJDUMP" -dr "$archive" | grep -cE 'R_(ARM_(CALL|PLT32|JUMP24)|X86_64_PLT32|X86_64_PC32)[[:space:]]+veskns_kern_assert')
[ "$calls" = 2 ] && pass "calls veskns_kern_assert from two places" ||
	fail "veskns_kern_assert is called from $calls places, want 2"

writable=$("$READELF" -SW "$archive" | sed -n 's/^ *\[ *[0-9]*\] *//p' |
	awk '$7 ~ /W/ && $5 !~ /^0+$/ {print $1}')
[ -z "$writable" ] && pass "no writable data" || fail "writable sections with content: $writable"

unwind=$("$READELF" -SW "$archive" | grep -oE '\.(eh_frame|ARM\.exidx|ARM\.extab|gcc_except_table)[^ ]*' | sort -u | tr '\n' ' ')
[ -z "$unwind" ] && pass "no unwind or exception tables" || fail "unwind or exception tables: $unwind"

if "$CC" -shared -nostdlib -Wl,-z,text -Wl,--no-warn-mismatch -o "$tmp/lib.so" \
	-Wl,--whole-archive "$archive" -Wl,--no-whole-archive >"$tmp/ld.log" 2>&1 &&
	! "$READELF" -d "$tmp/lib.so" | grep -q TEXTREL; then
	pass "links into a shared object with no text relocations"
else
	fail "not position-independent: $(head -3 "$tmp/ld.log")"
fi

# Every memory access in the routine: one byte wide unless it reaches
# the literal pool or the stack. A frame kept in fp (as -O0 builds do)
# counts as a string access and fails.
syntax=(); [ "$arch" = host ] && syntax=(-Mintel)
"$OBJDUMP" -d --no-show-raw-insn "${syntax[@]}" --disassemble=veskns_strcat "$archive" |
	awk -F'\t' 'NF >= 2 && $1 ~ /^ *[0-9a-f]+:$/ {print $2 "\t" $3}' |
	sed -E 's/^([a-z0-9.]+) +/\1\t/' >"$tmp/insns"   # mnemonic TAB operands
[ -s "$tmp/insns" ] || fail "no instructions found in veskns_strcat"
if [ "$arch" = arm ]; then
	wide=$(awk -F'\t' '
		$1 ~ /^(ldr|str)s?b/ || $1 ~ /^(push|pop)/ { next }
		$1 ~ /^(ldr|str)/ && $2 ~ /\[(sp|pc)[],]/ { next }
		$1 ~ /^(ldm|stm)/ && $2 ~ /^sp!?,/ { next }
		$1 ~ /^(ldr|str|ldm|stm|swp|ldc|stc|pld|vld|vst|rfe|srs)/ { print }' "$tmp/insns")
else
	wide=$(awk -F'\t' '
		$1 ~ /^(lea|nop|push|pop|call)/ { next }
		$2 ~ /PTR \[/ && $2 !~ /BYTE PTR/ && $2 !~ /\[(rsp|rip)/ { print }
		$1 ~ /^(movs|stos|lods|scas|cmps|rep)/ { print }' "$tmp/insns")
fi
[ -z "$wide" ] && pass "every string access in veskns_strcat is one byte wide" ||
	fail "wider or unexpected memory accesses in veskns_strcat:"$'\n'"$wide"

exit $status
