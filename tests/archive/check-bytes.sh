#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The routine's ARM code, whichever compiler made it, as the archive's is
# held: it calls nothing but the handler, and it touches the strings one
# byte at a time. Every load and store whose base is not the stack, the
# frame or the literal pool (sp, fp, pc) is ldrb or strb; no multiple or
# vector access has another base; the only symbol it needs is the handler.
# usage: check-bytes.sh OBJECT_OR_ARCHIVE WHAT   (OBJDUMP, NM from the test)
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
file=$1 what=$2
: "${OBJDUMP:=objdump}" "${NM:=nm}"
[ -s "$file" ] || { fail "no $what at $file"; exit 1; }
undefs=$("$NM" -u "$file" | awk 'NF == 2 {print $2}' | sort -u | tr '\n' ' ')
if [ "$undefs" = "veskns_kern_assert " ]; then pass "$what refers only to veskns_kern_assert"
else fail "$what's undefined symbols are '$undefs', want only veskns_kern_assert"; fi
"$OBJDUMP" -d --no-show-raw-insn --disassemble=veskns_strcat "$file" >"$tmp/dis" || exit 1
grep -qE '^ *[0-9a-f]+:'$'\t' "$tmp/dis" || { fail "$what has no code of veskns_strcat"; exit 1; }
# Each memory access: its mnemonic and its base register.
awk -F'\t' 'NF >= 3 && $2 ~ /^(ldr|str|ldm|stm|push|pop|vld|vst)/ {
	base = $3
	if ($2 ~ /^(push|pop)/) base = "sp"
	else if ($2 ~ /^(ldm|stm)/) { sub(/[!,].*/, "", base) }
	else { sub(/^[^[]*\[/, "", base); sub(/[],].*/, "", base) }
	print $2, base
}' "$tmp/dis" >"$tmp/accesses"
# A byte's load or store, signed or not, under any condition.
cond='(eq|ne|cs|hs|cc|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le|al)?'
byte="^(ldr|str)(s?b$cond|${cond}s?b)\$"
wide=$(awk -v byte="$byte" '$2 !~ /^(sp|fp|pc|r11|r13|r15)$/ && $1 !~ byte' "$tmp/accesses" | sort -u | tr '\n' ';')
loads=$(awk -v byte="$byte" '$1 ~ byte && $1 ~ /^ldr/' "$tmp/accesses" | wc -l)
stores=$(awk -v byte="$byte" '$1 ~ byte && $1 ~ /^str/' "$tmp/accesses" | wc -l)
if [ "$loads" = 0 ] || [ "$stores" = 0 ]; then fail "$what's veskns_strcat has $loads byte loads and $stores byte stores: it copies no byte itself"
elif [ -n "$wide" ]; then fail "$what touches memory otherwise than a byte at a time: $wide"
else pass "$what reads and writes the strings a byte at a time ($loads byte loads, $stores byte stores)"; fi
exit $status
