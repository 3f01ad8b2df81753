#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# Checks a built archive: what it defines and calls, how a linker sees its
# symbol, that it is read-only and position-independent, its debug
# information, and for ARM its convention and the level it was asked for.
# What the routine does, access by access, is the trace's to judge.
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
fi

defs=$("$NM" -g --defined-only "$archive" | awk 'NF == 3 {print $3}' | sort -u | tr '\n' ' ')
undefs=$("$NM" -u "$archive" | awk 'NF == 2 {print $2}' | sort -u | tr '\n' ' ')
[ "$defs" = "veskns_strcat " ] && pass "defines only veskns_strcat" ||
	fail "global definitions are '$defs', want only veskns_strcat"
# As a linker sees it: a global function that a shared object exports.
sym=$("$READELF" -sW "$archive" | awk '$8 == "veskns_strcat" && $7 != "UND" {print $4, $5, $6}')
[ "$sym" = "FUNC GLOBAL DEFAULT" ] && pass "veskns_strcat is a GLOBAL function of DEFAULT visibility" ||
	fail "veskns_strcat is '$sym', want 'FUNC GLOBAL DEFAULT'"
[ "$undefs" = "veskns_kern_assert " ] && pass "refers only to veskns_kern_assert" ||
	fail "undefined symbols are '$undefs', want only veskns_kern_assert"

funcs=$("$NM" "$archive" | awk '$2 ~ /^[Tt]$/ {print $3}' | sort -u | tr '\n' ' ')
[ "$funcs" = "veskns_strcat " ] && pass "its only code is veskns_strcat" ||
	fail "code symbols are '$funcs', want only veskns_strcat"

calls=$("$OBJDUMP" -dr "$archive" | grep -cE 'R_(ARM_(CALL|PLT32|JUMP24)|X86_64_PLT32|X86_64_PC32)[[:space:]]+veskns_kern_assert')
[ "$calls" = 2 ] && pass "calls veskns_kern_assert from two places" ||
	fail "veskns_kern_assert is called from $calls places, want 2"

# Host: the routine on a 64-byte line of its own, wherever a linker puts it.
if [ "$arch" = host ]; then
	align=$("$READELF" -SW "$archive" | sed -n 's/^ *\[ *[0-9]*\] *//p' | awk '$1 == ".text" {print $NF}')
	[ "$align" = 64 ] && pass "the code is aligned to 64 bytes" || fail "the code is aligned to '$align' bytes, want 64"
fi

writable=$("$READELF" -SW "$archive" | sed -n 's/^ *\[ *[0-9]*\] *//p' |
	awk '$7 ~ /W/ && $5 !~ /^0+$/ {print $1}')
[ -z "$writable" ] && pass "no writable data" || fail "writable sections with content: $writable"

unwind=$("$READELF" -SW "$archive" | grep -oE '\.(eh_frame|ARM\.exidx|ARM\.extab|gcc_except_table)[^ ]*' | sort -u | tr '\n' ' ')
[ -z "$unwind" ] && pass "no unwind or exception tables" || fail "unwind or exception tables: $unwind"

if "$CC" -shared -nostdlib -Wl,-z,text -Wl,--no-warn-mismatch -o "$tmp/lib.so" \
	-Wl,--whole-archive "$archive" -Wl,--no-whole-archive >"$tmp/ld.log" 2>&1 &&
	! "$READELF" -d "$tmp/lib.so" | grep -q TEXTREL; then
	pass "links into a shared object with no text relocations"
	# A host harness that loads the routine from such an object finds it.
	if [ "$arch" = host ]; then
		if "$CC" -o "$tmp/dlsym" "$(dirname "$0")/dlsym.c" -rdynamic -ldl 2>"$tmp/cc.log" &&
			"$tmp/dlsym" "$tmp/lib.so" >"$tmp/dl.log" 2>&1; then
			pass "dlsym finds veskns_strcat in that shared object, and a call through it works"
		else
			fail "loading veskns_strcat from a shared object: $(cat "$tmp/cc.log" "$tmp/dl.log" 2>/dev/null)"
		fi
	fi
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

exit $status
