#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The level that veskns.h marks the code that includes it with, against
# an installed build of a later level than LOW: the link of code built for
# LOW is stopped, naming both levels and the command that lists the
# builds, and that of code built for the build's own level AT links, when
# the objects are first joined by ld -r, held in a thin archive, or
# compiled for LTO, and whether the kernel is C, C++, assembly or all
# three; the mark costs the image no byte; the command that the message
# names lists the build with its level.
# usage: marker.sh PREFIX LIBDIR LOW_MARCH LOW_NAME AT_MARCH AT_NAME FLAGS
#   (LIBDIR: the build's folder, with its archive and guard; the tools from
#   CC, CXX, AR and NM, which the test sets to the build's)
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../../lib/lib.sh"
prefix=$1 lib=$2 low=$3 low_name=$4 at=$5 at_name=$6 flags=$7
# The linker and objcopy the compiler itself runs, found by asking it, so
# that a launcher on PATH (ccache's folder) or a wrapper named otherwise
# finds them too.
ld=$($CC -print-prog-name=ld) objcopy=$($CC -print-prog-name=objcopy)
cat >"$tmp/k.c" <<'C'
#include <veskns.h>
char buf[8];
void _start(void) { veskns_strcat(buf, "x"); for (;;); }
void veskns_kern_assert(const char *fmt, ...) { (void)fmt; }
C
# The kernel in C++, in assembly, and in all three, one object each.
sed 's/^void _start/extern "C" void _start/' "$tmp/k.c" >"$tmp/k.cpp"
cat >"$tmp/k.S" <<'S'
#include <veskns.h>
	.text
	.global _start
_start:	ldr r0, =buf
	ldr r1, =text
	bl veskns_strcat
1:	b 1b
	.global veskns_kern_assert
veskns_kern_assert:
	mov pc, lr
	.data
buf:	.space 8
text:	.asciz "x"
S
printf '#include <veskns.h>\nvoid veskns_kern_assert(const char *fmt, ...) { (void)fmt; }\n' >"$tmp/all.c"
printf '#include <veskns.h>\nchar buf[8];\nextern "C" void cat(void) { veskns_strcat(buf, "x"); }\n' >"$tmp/all.cpp"
printf '#include <veskns.h>\n\t.text\n\t.global _start\n_start:\tbl cat\n1:\tb 1b\n' >"$tmp/all.S"
libs=("$lib/libveskns.a" "$lib/veskns-guard.ld")
said="veskns: code built for $low_name calls the $at_name archive.*pkg-config --list-all lists the builds"
# link WAY MARCH: the kernel of MARCH linked in that way, its output in $tmp/WAY-MARCH.log.
link() {
	local o=$tmp/$1-$2 cc="$CC -march=$2 $flags -ffreestanding -O2 -I$prefix/lib/arm-apcs-gnu/include" cxx
	cxx="$CXX -march=$2 $flags -ffreestanding -fno-exceptions -fno-rtti -O2 -I$prefix/lib/arm-apcs-gnu/include"
	case $1 in
	plain) $cc -c "$tmp/k.c" -o "$o.o" && $ld -o "$o" "$o.o" "${libs[@]}" ;;
	c++) $cxx -c "$tmp/k.cpp" -o "$o.o" && $ld -o "$o" "$o.o" "${libs[@]}" ;;
	assembly) $cc -c "$tmp/k.S" -o "$o.o" && $ld -o "$o" "$o.o" "${libs[@]}" ;;
	all) $cc -c "$tmp/all.c" -o "$o.c.o" && $cxx -c "$tmp/all.cpp" -o "$o.cpp.o" && $cc -c "$tmp/all.S" -o "$o.S.o" &&
		$ld -o "$o" "$o.S.o" "$o.cpp.o" "$o.c.o" "${libs[@]}" ;;
	ld-r) $cc -c "$tmp/k.c" -o "$o.1.o" && $ld -r -o "$o.o" "$o.1.o" && $ld -o "$o" "$o.o" "${libs[@]}" ;;
	thin) $cc -c "$tmp/k.c" -o "$o.o" && rm -f "$o.a" && $AR rcT "$o.a" "$o.o" && $ld -u _start -o "$o" "$o.a" "${libs[@]}" ;;
	lto) $cc -flto -c "$tmp/k.c" -o "$o.o" && $cc -flto -nostdlib -static -o "$o" "$o.o" "${libs[@]}" ;;
	esac >"$o.log" 2>&1
}
for way in plain c++ assembly all ld-r thin lto; do
	if link $way "$at"; then pass "$way: code built for $at_name links"
	else fail "$way: code built for $at_name does not link: $(cat "$tmp/$way-$at.log")"; fi
	if link $way "$low"; then fail "$way: code built for $low_name links with the $at_name archive"
	elif grep -qE -- "$said" "$tmp/$way-$low.log"; then pass "$way: code built for $low_name is stopped, saying: $said"
	else fail "$way: code built for $low_name is stopped, but without saying: $said: $(cat "$tmp/$way-$low.log")"; fi
done
# The command the message names lists the build, with its level.
listed=$(PKG_CONFIG_LIBDIR=$(dirname "$lib")/pkgconfig pkg-config --list-all | grep "^veskns-arm-${lib##*/} ")
case $listed in
*"$at_name"*) pass "pkg-config --list-all lists the build: $listed" ;;
*) fail "pkg-config --list-all does not list veskns-arm-${lib##*/} with its level, $at_name: $listed" ;;
esac
# The same image without the mark: the same bytes.
for m in $("${NM:-nm}" "$tmp/plain-$at.o" | awk '$3 ~ /^veskns_caller_arch_/ { print $3 }'); do
	strip_marks+=(--strip-symbol="$m")
done
[ -n "${strip_marks[*]:-}" ] || { fail "the object of $at_name code holds no level mark"; exit 1; }
{ $objcopy "${strip_marks[@]}" "$tmp/plain-$at.o" "$tmp/unmarked.o" && $ld -o "$tmp/unmarked" "$tmp/unmarked.o" "${libs[@]}" &&
	$objcopy -O binary "$tmp/plain-$at" "$tmp/marked.bin" && $objcopy -O binary "$tmp/unmarked" "$tmp/unmarked.bin"; } ||
	{ fail "the image without its mark"; exit 1; }
if cmp -s "$tmp/marked.bin" "$tmp/unmarked.bin"; then pass "the mark (${strip_marks[*]#--strip-symbol=}) costs the image no byte"
else fail "the image with its mark differs from the one without"; fi
exit $status
