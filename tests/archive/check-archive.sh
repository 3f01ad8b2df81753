#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# Checks a built archive: what it defines and calls, how a linker sees its
# symbol, that it is read-only and position-independent, its debug
# information, and for ARM its convention and the level it was asked for.
# What the routine does, access by access, is the trace's to judge.
# usage: check-archive.sh host|arm ARCHIVE FILE FIRST LAST [CODE RODATA]
#   FILE: the routine's source, relative to the tree, whose lines FIRST to
#   LAST hold its definition; CODE, RODATA: the bytes of each the manual
#   states. Tools from READELF OBJDUMP NM CC AR ADDR2LINE and on ARM the
#   level asked for from ARM_FLAGS, ARM_DEFAULT_LEVEL when it names none:
#   the test sets them to the build's own and the facts' default.
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
arch=$1 archive=$(realpath "$2") file=$3 first=$4 last=$5 code=${6:-} rodata=${7:-}
: "${READELF:=readelf}" "${OBJDUMP:=objdump}" "${NM:=nm}" "${CC:=cc}" "${AR:=ar}" "${ADDR2LINE:=addr2line}"

[ -s "$archive" ] || { fail "no archive at $archive"; exit 1; }
read -r start size < <("$NM" -S --defined-only "$archive" | awk '$4 == "veskns_strcat" {print $1, $2}')

if [ "$arch" = arm ]; then
	hdr=$("$READELF" -h "$archive")
	for want in 'Class: *ELF32' 'Data: .*little endian' 'Machine: *ARM'; do
		grep -Eq "$want" <<<"$hdr" || fail "ELF header lacks '$want'"
	done
	pre_eabi "$archive"
	[ $status = 0 ] && pass "ELF32 little-endian ARM, EABI version 0, software FP"

	syms=$("$READELF" -sW "$archive")
	if grep -Eq ' [$]t(\.|$)' <<<"$syms"; then fail "Thumb code (\$t mapping symbol)"
	elif awk '$4 == "FUNC" {print $2}' <<<"$syms" | grep -q '[13579bdf]$'; then
		fail "a Thumb function symbol (odd address)"
	else pass "ARM code only"; fi

	# The level asked for, as the compiler marks an object of those flags
	# alone (and the archive's software floating point, without which a
	# hard-float GCC refuses a level with no FPU), not the level the build
	# went on to use.
	asked=${ARM_FLAGS:-}
	[[ " $asked" =~ \ -m(arch|cpu)= ]] || asked="$ARM_DEFAULT_LEVEL $asked"
	# shellcheck disable=SC2086 # the flags, a word each
	"$CC" -mfloat-abi=soft $asked -marm -c -x c /dev/null -o "$tmp/level.o" 2>"$tmp/cc.log" || fail "$CC $asked: $(cat "$tmp/cc.log")"
	tag() { "$READELF" -A "$1" | awk '/Tag_CPU_arch:/ {print $2; exit}'; }
	want=$(tag "$tmp/level.o") got=$(tag "$archive")
	if [ -n "$want" ] && [ "$got" = "$want" ]; then pass "built for the level asked for, $asked (Tag_CPU_arch $got)"
	else fail "Tag_CPU_arch is '$got', want '$want', what $CC makes of $asked"; fi
	# ARMv4 has no bx or blx: code for it must return with mov pc, lr.
	if [ "$want" = v4 ]; then
		# Into a file first: under pipefail, grep -q ending the pipe early
		# could fail the writer with SIGPIPE and hide a match.
		"$OBJDUMP" -d --no-show-raw-insn --disassemble=veskns_strcat "$archive" >"$tmp/v4.dis" ||
			fail "$OBJDUMP cannot disassemble $archive"
		if grep -qE $'\t(bx|blx)' "$tmp/v4.dis"; then
			fail "ARMv4 code holds bx or blx, which ARMv4 lacks"
		else pass "ARMv4 code without bx or blx"; fi
	fi
fi

# The sizes the manual states, of the object as it ships.
if [ -n "$code" ]; then
	c=0 r=0
	while read -r _ _ _ _ size _ flags _; do
		[[ $flags == *A* ]] || continue
		if [[ $flags == *X* ]]; then c=$((c + 16#$size)); else r=$((r + 16#$size)); fi
	done < <("$READELF" -SW "$archive" | sed -n 's/^ *\[ *[0-9]*\] *//p')
	sizes="$c $r"
	if [ "$sizes" = "$code $rodata" ]; then pass "code $code bytes, read-only data $rodata bytes, as the manual states"
	else fail "code and read-only data are $sizes bytes; cmake/facts.json's figures.arm.code and .rodata, which the manual shows, state $code $rodata"; fi
fi

machine=$("$READELF" -h "$archive" | sed -n 's/^ *Machine: *//p' | sort -u)
# i386's position-independent code calls the handler through the GOT,
# whose address GCC's PC thunk gives: the ABI's own symbols, the thunk
# hidden, which no other object can call, are left out below.
abi='^$'
[ "$machine" != 'Intel 80386' ] || abi='^(__x86\.get_pc_thunk\.[a-z]+|_GLOBAL_OFFSET_TABLE_)$'
hidden=$("$READELF" -sW "$archive" | awk '$7 != "UND" && $8 ~ /^__x86\.get_pc_thunk\./ && $6 != "HIDDEN" {print $8}')
[ -z "$hidden" ] || fail "the PC thunks $hidden are not hidden"
defs=$("$NM" -g --defined-only "$archive" | awk 'NF == 3 {print $3}' | grep -vE "$abi" | sort -u | tr '\n' ' ')
undefs=$("$NM" -u "$archive" | awk 'NF == 2 {print $2}' | grep -vE "$abi" | sort -u | tr '\n' ' ')
if [ "$defs" = "veskns_strcat " ]; then pass "defines only veskns_strcat"
else fail "global definitions are '$defs', want only veskns_strcat"; fi
# As a linker sees it: a global function that a shared object exports.
sym=$("$READELF" -sW "$archive" | awk '$8 == "veskns_strcat" && $7 != "UND" {print $4, $5, $6}')
if [ "$sym" = "FUNC GLOBAL DEFAULT" ]; then pass "veskns_strcat is a GLOBAL function of DEFAULT visibility"
else fail "veskns_strcat is '$sym', want 'FUNC GLOBAL DEFAULT'"; fi
if [ "$undefs" = "veskns_kern_assert " ]; then pass "refers only to veskns_kern_assert"
else fail "undefined symbols are '$undefs', want only veskns_kern_assert"; fi

funcs=$("$NM" "$archive" | awk '$2 ~ /^[Tt]$/ {print $3}' | grep -vE "$abi" | sort -u | tr '\n' ' ')
if [ "$funcs" = "veskns_strcat " ]; then pass "its only code is veskns_strcat"
else fail "code symbols are '$funcs', want only veskns_strcat"; fi

# A call or tail call of the handler, as the archive's machine relocates it.
case $machine in
ARM) calls='R_ARM_(CALL|PLT32|JUMP24|THM_CALL|THM_JUMP24)' ;;
'Advanced Micro Devices X86-64') calls='R_X86_64_(PLT32|PC32)' ;;
AArch64) calls='R_AARCH64_(CALL26|JUMP26)' ;;
'Intel 80386') calls='R_386_(PLT32|PC32)' ;;
*) calls='' ;;
esac
if [ -z "$calls" ]; then
	fail "no call relocations known for the machine '$machine': name them in tests/archive/check-archive.sh"
else
	n=$("$OBJDUMP" -dr "$archive" | grep -cE "${calls}[[:space:]]+veskns_kern_assert")
	if [ "$n" = 2 ]; then pass "calls veskns_kern_assert from two places ($machine relocations)"
	else fail "veskns_kern_assert is called from $n places ($machine relocations), want 2"; fi
fi
# The host archive is this machine's own, as its shell is.
if [ "$arch" = host ]; then
	own=$("$READELF" -h "$(readlink -f /bin/sh)" | sed -n 's/^ *Machine: *//p')
	if [ "$machine" = "$own" ]; then pass "the host archive is for this machine, $own"
	else fail "the host archive is for '$machine', this machine is '$own'"; fi
fi

# Host: the routine on a 64-byte line of its own, wherever a linker puts it.
if [ "$arch" = host ]; then
	align=$("$READELF" -SW "$archive" | sed -n 's/^ *\[ *[0-9]*\] *//p' | awk '$1 == ".text" {print $NF}')
	if [ "$align" = 64 ]; then pass "the code is aligned to 64 bytes"; else fail "the code is aligned to '$align' bytes, want 64"; fi
fi

writable=$("$READELF" -SW "$archive" | sed -n 's/^ *\[ *[0-9]*\] *//p' |
	awk '$7 ~ /W/ && $5 !~ /^0+$/ {print $1}')
if [ -z "$writable" ]; then pass "no writable data"; else fail "writable sections with content: $writable"; fi

unwind=$("$READELF" -SW "$archive" | grep -oE '\.(eh_frame|ARM\.exidx|ARM\.extab|gcc_except_table)[^ ]*' | sort -u | tr '\n' ' ')
if [ -z "$unwind" ]; then pass "no unwind or exception tables"; else fail "unwind or exception tables: $unwind"; fi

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
mkdir "$tmp/o" && (cd "$tmp/o" && "$AR" x "$archive") && objs=("$tmp"/o/*.o) && obj=${objs[0]}
[ -s "${obj:-}" ] || { fail "no object in $archive"; exit 1; }
# binutils 2.40 and later may add " (discriminator N)", which names no line.
where=$("$ADDR2LINE" -e "$obj" "0x${start:-0}" | sed 's/ (discriminator [0-9]*)$//')
if [[ $where =~ ^$file:([0-9]+)$ ]] && (( BASH_REMATCH[1] > first && BASH_REMATCH[1] <= last )); then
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
