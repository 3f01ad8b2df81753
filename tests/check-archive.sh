#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# Checks a built archive: what it defines and calls, that it is read-only and
# position-independent, that the routine touches strings one byte at a time,
# and for ARM the level it was asked for and the shape of its passing path.
# usage: check-archive.sh host ARCHIVE
#        check-archive.sh arm ARCHIVE RANK   (RANK: the level asked for, as
#        elf.sh ranks it; tools from READELF OBJDUMP NM CC AR ADDR2LINE, the
#        sources from SRC)
set -u
arch=$1 archive=$(realpath "$2") want_rank=${3:-}
: "${READELF:=readelf}" "${OBJDUMP:=objdump}" "${NM:=nm}" "${CC:=cc}" "${AR:=ar}" "${ADDR2LINE:=addr2line}"
: "${SRC:=$(dirname "$0")/..}"
. "$(dirname "$0")/elf.sh"
status=0
fail() { echo "FAIL: $*"; status=1; }
pass() { echo "ok: $*"; }
tmp=$(mktemp -d) && trap 'rm -rf "$tmp"' EXIT

[ -s "$archive" ] || { echo "FAIL: no archive at $archive"; exit 1; }

hex='function hex(s,  n, i) { for (i = 1; i <= length(s); i++)
	n = n * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return n }'

# The routine's own instructions, from its symbol to its end: address TAB
# mnemonic TAB operands, x86 prefixes (cs, data16, ...) dropped.
read -r start size < <("$NM" -S --defined-only "$archive" | awk '$4 == "veskns_strcat" {print $1, $2}')
syntax=(); [ "$arch" = host ] && syntax=(-Mintel)
"$OBJDUMP" -d --no-show-raw-insn "${syntax[@]}" --disassemble=veskns_strcat "$archive" |
	awk -F'\t' -v start=$((16#${start:-0})) -v end=$((16#${start:-0} + 16#${size:-0})) '
		'"$hex"'
		NF >= 2 && $1 ~ /^ *[0-9a-f]+:$/ {
			a = $1; gsub(/[ :]/, "", a); a = hex(a)
			if (a >= start && a < end) print a "\t" $2 "\t" $3
		}' |
	sed -E 's/\t((cs|ds|es|ss|fs|gs|data16|addr32|notrack|bnd|rex(\.[A-Z]+)?) +)+/\t/;
		s/^([0-9]+\t[a-z0-9.]+) +/\1\t/' >"$tmp/insns"
[ -s "$tmp/insns" ] || { echo "FAIL: no instructions found in veskns_strcat"; exit 1; }

if [ "$arch" = arm ]; then
	hdr=$("$READELF" -h "$archive")
	for want in 'Class: *ELF32' 'Data: .*little endian' 'Machine: *ARM'; do
		grep -Eq "$want" <<<"$hdr" || fail "ELF header lacks '$want'"
	done
	pre_eabi "$archive" || status=1
	[ $status = 0 ] && pass "ELF32 little-endian ARM, EABI version 0, software FP"

	syms=$("$READELF" -sW "$archive")
	if grep -Eq ' \$t(\.|$)' <<<"$syms"; then fail "Thumb code (\$t mapping symbol)"
	elif awk '$4 == "FUNC" {print $2}' <<<"$syms" | grep -q '[13579bdf]$'; then
		fail "a Thumb function symbol (odd address)"
	else pass "ARM code only"; fi

	# The level asked for, not the one the build happened to produce.
	tag=$("$READELF" -A "$archive" | awk '/Tag_CPU_arch:/ {print $2; exit}')
	[ "$(arm_rank "$tag")" = "$want_rank" ] && pass "built for the level asked for (Tag_CPU_arch $tag)" ||
		fail "Tag_CPU_arch is '$tag' (rank $(arm_rank "$tag")), want rank $want_rank"
	# ARMv4 has no bx or blx: code for it must return with mov pc, lr.
	if [ "$want_rank" = 40 ]; then
		if awk -F'\t' '$2 ~ /^(bx|blx)/' "$tmp/insns" | grep -q .; then
			fail "ARMv4 code holds bx or blx, which ARMv4 lacks"
		else pass "ARMv4 code without bx or blx"; fi
	fi

	# The passing path, up to the first return: no stack, and two loops,
	# a 3-instruction scan and a 4-instruction copy.
	awk -F'\t' '{print} $2 ~ /^bx/ && $3 == "lr" || $2 == "mov" && $3 == "pc, lr" {exit}' \
		"$tmp/insns" >"$tmp/path"
	stack=$(awk -F'\t' '$2 ~ /^(push|pop|stm|ldm)/ || $3 ~ /(^|[^a-z])sp([^a-z]|$)/' "$tmp/path")
	[ -z "$stack" ] && pass "passing path touches no stack" ||
		fail "passing path touches the stack:"$'\n'"$stack"
	loops=$(awk -F'\t' "$hex"'
		$2 ~ /^b[a-z]*$/ && $2 != "bl" && $2 != "bx" {
			split($3, w, " "); t = hex(w[1]); if (t <= $1) printf "%d ", ($1 - t) / 4 + 1 }' "$tmp/path")
	[ "$loops" = "3 4 " ] && pass "passing path: a 3-instruction scan, then a 4-instruction copy" ||
		fail "passing path loops have '$loops' instructions, want '3 4 '"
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

# Debug information: a line table that maps the routine to its source
# line by line, relative to the top of the tree, naming no build folder.
file=common/lib/libc/string/strcat.cpp
mkdir "$tmp/o" && (cd "$tmp/o" && "$AR" x "$archive") && obj=$(ls "$tmp"/o/*.o | head -1)
[ -s "${obj:-}" ] || { echo "FAIL: no object in $archive"; exit 1; }
first=$(grep -n '^VESKNS_FUNCTION(char \*, strcat,' "$SRC/$file" | cut -d: -f1)
last=$(awk -v f="$first" 'NR > f && /^}/ {print NR; exit}' "$SRC/$file")
where=$("$ADDR2LINE" -e "$obj" "0x${start:-0}")
if [[ $where =~ ^$file:([0-9]+)$ ]] && (( BASH_REMATCH[1] > first && BASH_REMATCH[1] < last )); then
	pass "addr2line maps veskns_strcat to $where"
else
	fail "addr2line maps veskns_strcat to '$where', want $file:LINE within lines $first-$last"
fi
info=$("$READELF" --debug-dump=info "$obj")
comp_dir=$(awk -F': ' '/DW_AT_comp_dir/ {print $NF; exit}' <<<"$info" | sed 's/ *$//')
producer=$(grep -m1 DW_AT_producer <<<"$info")
dirs=$("$READELF" --debug-dump=line "$obj" | sed -n '/Directory Table/,/^$/p' | awk 'NF >= 2 && $1 ~ /^[0-9]+$/ {print $NF}')
if [ -n "$comp_dir" ]; then fail "the compilation directory is '$comp_dir', want none"
elif grep -q / <<<"${producer#*: }"; then fail "the producer string names a path: $producer"
elif ! grep -q -- ' -fPIC' <<<"$producer"; then fail "not compiled as position-independent code (-fPIC): $producer"
elif grep -q '^/' <<<"$dirs"; then fail "the line table names absolute folders: $dirs"
else pass "compiled with -fPIC; debug information names files relative to the tree and no build folder"; fi

# Every memory access in the routine: one byte wide unless it reaches
# the literal pool or the stack. A frame kept in fp (as -O0 builds do)
# counts as a string access and fails.
if [ "$arch" = arm ]; then
	wide=$(awk -F'\t' '
		$2 ~ /^(ldr|str)s?b/ || $2 ~ /^(push|pop)/ { next }
		$2 ~ /^(ldr|str)/ && $3 ~ /\[(sp|pc)[],]/ { next }
		$2 ~ /^(ldm|stm)/ && $3 ~ /^sp!?,/ { next }
		$2 ~ /^(ldr|str|ldm|stm|swp|ldc|stc|pld|vld|vst|rfe|srs)/ { print }' "$tmp/insns")
else
	wide=$(awk -F'\t' '
		$2 ~ /^(lea|nop|push|pop|call)/ { next }
		$3 ~ /PTR \[/ && $3 !~ /BYTE PTR/ && $3 !~ /\[(rsp|rip)/ { print }
		$2 ~ /^(movs|stos|lods|scas|cmps|rep)/ { print }' "$tmp/insns")
fi
[ -z "$wide" ] && pass "every string access in veskns_strcat is one byte wide" ||
	fail "wider or unexpected memory accesses in veskns_strcat:"$'\n'"$wide"

exit $status
