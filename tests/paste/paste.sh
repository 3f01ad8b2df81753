#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The documents' blocks marked for pasting, pasted into a kernel of this
# folder's own (start-up, link script, a semihosting console behind the
# README's console.h) as a kernel developer would, with only what the text
# around them names; built at the first try without a warning and booted.
# usage: paste.sh --src=DIR --prefix=DIR --way=WAY FILE:BLOCK...
#   --prefix: the installed tree. The board of the shipped level and the
#   reports' texts and lines are the build's facts (read_facts).
#   WAY: handler-c, handler-c++, pkg-config, source (a handler that returns,
#   built by make), example, panic-c, panic-c++, recursive, meson,
#   meson-clang, meson-c (a kernel of C alone),
#   debugging (with gdb); FILE:BLOCK...: the blocks it pastes (FILE from
#   the top): console.h, a handler, and the Makefile's lines in order.
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
# The options, which named sets.
declare src prefix way
named src prefix way -- "$@"
read_facts
machine=$board_machine cpu=$board_cpu ram=$board_ram format=$format_text t=$t_text append=$append_text file=$routine
pasted=("${args[@]}")
here=$(cd "$(dirname "$0")" && pwd)
readme=$src/README.md kernels=$src/doc/kernels.md
# What the handler gets for a null destination and a null source.
# shellcheck disable=SC2059 # the report's own format, from the facts
report_t=$(printf -- "$format" "" "$t" "$file" "$t_line")
# shellcheck disable=SC2059 # the same
report_append=$(printf -- "$format" "" "$append" "$file" "$append_line")

# The kernel's folder beside a copy of the installed prefix, ../stage/usr,
# which a new install may change: the kernel's own files, console.h the
# README's, and the handler from DOC's block NAME as FILE.
kernel=$tmp/kernel stage=$tmp/stage/usr
mkdir -p "$kernel" "$tmp/stage" && cp -a "$prefix" "$stage" || exit 1
cp "$here/start.S" "$here/console.c" "$here/kernel.c" "$kernel/" &&
	{ echo "RAM_BASE = $ram;"; cat "$here/kernel.ld"; } >"$kernel/kernel.ld" || exit 1
# paste DOC NAME FILE: the block's lines as FILE of the kernel.
paste() {
	code "$1" "$2" >"$kernel/$3"
	[ -s "$kernel/$3" ] || { fail "${1##*/} has no block '$2' to paste"; exit 1; }
}
# given DOC REGEX: the names of the blocks of DOC this way pastes that
# REGEX matches, in order.
given() {
	local entry
	for entry in "${pasted[@]}"; do
		[ "${entry%%:*}" = "$1" ] && [[ ${entry#*:} =~ $2 ]] && echo "${entry#*:}"
	done
}
doc_of() { case $1 in README.md) echo "$readme" ;; doc/kernels.md) echo "$kernels" ;; *) echo "$src/$1" ;; esac; }
# The README's console, and the handler this way pastes, as handler.EXT.
[ -n "$(given README.md '^console$')" ] && paste "$readme" console console.h
ext=c
case $way in *c++ | meson | meson-clang) ext=cpp ;; esac
for entry in "${pasted[@]}"; do
	name=${entry#*:}
	case $name in handler | "example handler" | panic\ *) paste "$(doc_of "${entry%%:*}")" "$name" handler.$ext ;; esac
done
# The kernel's own lines of its Makefile: what it compiles with. How it
# links is the documents' alone.
own_lines() {
	printf '%s\n' 'CFLAGS   += -ffreestanding -Wall -Wextra -Werror' \
		'CXXFLAGS += -ffreestanding -fno-exceptions -fno-rtti -Wall -Wextra -Werror'
}
# The Makefile: the kernel's own lines, then doc/kernels.md's make lines.
makefile() {
	mapfile -t make_blocks < <(given doc/kernels.md '^make [^r]')
	{ own_lines; code "$kernels" "${make_blocks[@]}"; } >"$1"
}
# built COMMAND...: COMMAND builds at the first try, no tool warning.
built() {
	(unset CC CXX; "$@") >"$tmp/build.log" 2>&1
	local rc=$?
	# ... but the one ld.lld 14 says of ARMv4 code, which doc/kernels.md
	# names as harmless.
	if [ $rc != 0 ] || grep -E ': warning:|^warning:' "$tmp/build.log" |
		grep -vxF -f <(code "$kernels" "lld warning") | grep -q .; then
		fail "the build, at the first try and without a warning ($*):"$'\n'"$(tail -25 "$tmp/build.log")"
		exit 1
	fi
	pass "built: $*"
}
# plain IMAGE: GNU ld had both its warnings to give on IMAGE, the link
# that built without one: the start-up object has no stack note, and a
# segment of the image is writable and executable. ld.lld, which warns
# of neither, gives data a segment of its own.
plain() {
	local start
	start=$(find "$kernel" -name 'start*.o' | head -1)
	if [ -z "$start" ] || "${READELF:-readelf}" -SW "$start" | grep -qF .note.GNU-stack; then
		fail "no start-up object without a stack note beside $1: the link shows nothing of a plain start-up"
	elif [[ $way != *clang* ]] && ! "${READELF:-readelf}" -lW "$1" | awk '$1 == "LOAD" && $7 == "RWE"' | grep -q .; then
		fail "$1 has no writable and executable segment: the link shows nothing of one"
	else pass "linked from a start-up without a stack note, code and data in one segment"; fi
}
# booted WANT_EXIT LINE...: the board runs the kernel to WANT_EXIT (0: its
# checks held; 1: it stopped as a failure), printing LINE... alone.
booted() {
	local want=$1 rc
	shift
	lacking=$(qemu_lacks "$machine" "$cpu")
	[ -z "$lacking" ] || { echo "not run: $machine${cpu:+ -cpu $cpu}: QEMU $(qemu_version) has no $lacking"; exit 77; }
	plain "$kernel/kernel"
	boot "$machine" "$cpu" "$kernel/kernel"
	rc=$?
	cat "$tmp/boot.log"
	if [ $rc = "$want" ]; then pass "$machine ran it to exit $want"; else fail "$machine ran it to exit $rc, want $want"; qemu_said; fi
	if printf '%s\n' "$@" | cmp -s - "$tmp/boot.log"; then pass "it printed what the handler must"
	else fail "it printed otherwise:"$'\n'"$(printf '%s\n' "$@" | diff - "$tmp/boot.log")"; fi
}
# What the kernel prints with a handler that prints each report on a line
# of its own and returns.
returns=("kernel string" "$report_t" "back from a null destination" "$report_append" "back from a null source")

case $way in
handler-c | handler-c++ | pkg-config | source | clang | clang-pkg-config | clang-source)
	makefile "$kernel/Makefile"
	# The library's files beside the kernel, as doc/kernels.md's
	# VESKNS_SRC names them.
	source=
	case $way in *source) source=1 ;; esac
	[ -n "$source" ] && { copy_tree "$src" "$tmp/veskns" || exit 1; }
	built make -s -C "$kernel" VESKNS="$stage"
	booted 0 "${returns[@]}"
	# The routine's own build keeps a line table for gdb, naming its file
	# from the library's top as the archive's does, not as ../veskns/...
	if [ -n "$source" ]; then
		lines=$("${READELF:-readelf}" --debug-dump=decodedline "$kernel/kernel")
		at=$("${NM:-nm}" "$kernel/kernel" | awk '$3 == "veskns_strcat" { print $1 }')
		where=$("${ADDR2LINE:-addr2line}" -e "$kernel/kernel" "0x${at:-0}" | sed 's/ (discriminator [0-9]*)$//')
		if grep -qxF "$file:" <<<"$lines" && [[ $where == "$kernel/$file:"[1-9]* ]]; then
			pass "the line table names $file and maps veskns_strcat to ${where##*/}"
		else
			fail "the routine's line table does not name $file, mapping veskns_strcat to it (addr2line: $where):"$'\n'"$(grep ':$' <<<"$lines")"
		fi
	fi
	# A newer archive (or routine's source) relinks the kernel; until then
	# it is up to date.
	library=$stage/lib/arm-apcs-gnu/libveskns.a what="a newer archive installed"
	[ -n "$source" ] && library=$tmp/veskns/common/lib/libc/string/strcat.cpp what="the routine's source changed"
	find "$kernel" "$(dirname "$library")" -type f -exec touch -d '2000-01-01 00:00' {} + &&
		touch -d '2000-01-01 00:01' "$kernel"/*.o "$kernel/kernel" || exit 1
	if make -s -q -C "$kernel" VESKNS="$stage" kernel; then pass "the kernel is up to date"
	else fail "make would build the kernel again with nothing changed"; fi
	touch "$library"
	if make -s -q -C "$kernel" VESKNS="$stage" kernel; then
		fail "$what, make takes the kernel as up to date"
	else pass "$what, make relinks the kernel"; fi
	;;
example)
	makefile "$kernel/Makefile"
	built make -s -C "$kernel" VESKNS="$stage"
	booted 0 "kernel string" "${report_t}back from a null destination" "${report_append}back from a null source"
	;;
panic-c | panic-c++)
	makefile "$kernel/Makefile"
	built make -s -C "$kernel" VESKNS="$stage"
	# It stops at the first report: the caller never prints that it is back.
	booted 1 "kernel string" "$report_t"
	;;
recursive)
	# The top Makefile's lines, then a sub-make in drivers/ that compiles
	# the kernel's main file with the flags.
	mkdir "$kernel/drivers" && mv "$kernel/kernel.c" "$kernel/console.h" "$kernel/drivers/" || exit 1
	# shellcheck disable=SC2016 # make's $(MAKE)
	{ code "$kernels" "make recursive"; printf 'all:\n\t$(MAKE) -C drivers\n'; } >"$kernel/Makefile"
	makefile "$kernel/drivers/Makefile"
	printf '%s\n' 'CC = arm-linux-gnueabi-gcc' 'all: kernel.o' >>"$kernel/drivers/Makefile"
	built make -s -C "$kernel"
	if [ -s "$kernel/drivers/kernel.o" ]; then pass "the sub-make compiled against ../stage/usr"
	else fail "the sub-make made no kernel.o"; fi
	;;
meson | meson-clang | meson-c)
	cross="meson cross"
	[ "$way" = meson-clang ] && cross="meson cross clang"
	code "$kernels" "$cross" | sed "s|'/usr/local/|'$stage/|" >"$kernel/arm-kernel.ini"
	grep -qF "$stage" "$kernel/arm-kernel.ini" || fail "the cross file names no /usr/local to put the prefix in"
	paste "$kernels" "meson build" meson.build
	# A kernel of C alone, its handler the README's in C: the project
	# enables C alone and takes no C++ file, as doc/kernels.md says.
	if [ "$way" = meson-c ]; then
		sed -i -e "s/^project('kernel', 'c', 'cpp')/project('kernel', 'c')/" -e "s/'handler.cpp'/'handler.c'/" \
			-e '/^  cpp_args:/d' "$kernel/meson.build"
		grep -q "'cpp'\|cpp_args\|handler.cpp" "$kernel/meson.build" && fail "the meson build block, made C alone, still names C++"
	fi
	cd "$kernel" || exit 1
	built sh -c 'meson setup --cross-file arm-kernel.ini build && meson compile -C build'
	cp build/kernel kernel && booted 0 "${returns[@]}"
	;;
debugging)
	# doc/kernels.md's two debugging lines, -s on a free port of this
	# test's own, the kernel waiting, gdb in batch mode: a break in the
	# routine, then in the handler, and the calls that led there. They
	# talk over the loopback network, which a package build without a
	# network lacks. Then a kernel that prints on the board's UART, the two
	# lines typed into an interactive shell on a terminal of script(1)'s.
	if [[ $( (exec 3<>/dev/tcp/127.0.0.1/1) 2>&1) == *unreachable* ]] || ! getent hosts localhost >/dev/null; then
		echo "not run: debugging: gdb reaches qemu at localhost, and this machine has no loopback network"
		exit 77
	fi
	if ! script -qec true /dev/null >/dev/null 2>&1; then
		echo "not run: debugging: the lines are typed on a terminal, and script(1) can open none here"
		exit 77
	fi
	makefile "$kernel/Makefile"
	built make -s -C "$kernel" VESKNS="$stage"
	plain "$kernel/kernel"
	mapfile -t lines < <(code "$kernels" debugging)
	[ ${#lines[@]} = 2 ] || { fail "doc/kernels.md's debugging block is not qemu's line, then gdb's"; exit 1; }
	cd "$kernel" || exit 1
	for port in $(shuf -i 20000-60000 -n 20); do
		(exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || break
	done
	qemu_line=${lines[0]% &}
	gdb_line=${lines[1]//\/path\/to\/veskns/$src}
	{ [ "$qemu_line" != "${lines[0]}" ] && [[ $qemu_line == *' -s '* ]] && [[ $gdb_line == *:1234* ]]; } ||
		{ fail "doc/kernels.md's debugging lines do not start qemu in the background with -s, gdb at :1234"; exit 1; }
	qemu_line=${qemu_line/ -s / -gdb tcp::$port }
	gdb_line=${gdb_line//:1234/:$port}
	echo "$qemu_line"
	QEMU_AUDIO_DRV=none bash -c "exec $qemu_line" </dev/null >"$tmp/qemu.out" 2>"$tmp/qemu.err" &
	qemu=$!
	echo "$gdb_line"
	timeout 60 bash -c "exec $gdb_line -batch -ex 'break veskns_strcat' -ex continue -ex delete \
		-ex 'break veskns_kern_assert' -ex continue -ex bt -ex 'frame 1' -ex 'print saved_append' -ex 'print saved_t' -ex kill" \
		</dev/null >"$tmp/gdb.log" 2>&1
	kill $qemu 2>/dev/null
	wait $qemu 2>/dev/null
	cat "$tmp/gdb.log"
	# The first failing call, the null destination: the handler called from
	# the routine called from the kernel, the source it kept in saved_append.
	if grep -qE "^Breakpoint 1, veskns_strcat \(t=" "$tmp/gdb.log"; then pass "gdb broke in veskns_strcat"
	else fail "gdb did not break in veskns_strcat"; fi
	if grep -qE '^#0 .*veskns_kern_assert \(' "$tmp/gdb.log" && grep -qE '^#1 .*veskns_strcat \(' "$tmp/gdb.log" &&
		grep -qE '^#2 .*kernel_main \(\)' "$tmp/gdb.log"; then
		pass "bt in the handler: veskns_kern_assert, veskns_strcat, kernel_main"
	else fail "bt does not show the handler called by veskns_strcat called by kernel_main"; fi
	if grep -qE '^[$]1 = (0x[0-9a-f]+ (<[A-Za-z_]+> )?)?"kernel string"$' "$tmp/gdb.log"; then pass "saved_append is the source, \"kernel string\""
	else fail "print saved_append does not give the source, \"kernel string\""; fi
	if grep -qxE '[$]2 = 0x0' "$tmp/gdb.log"; then pass "saved_t is the null destination"
	else fail "print saved_t does not give the null destination"; fi
	if grep -qxF "kernel string" "$tmp/qemu.err"; then pass "the kernel printed through semihosting, on qemu's standard error, before the handler"
	else fail "qemu did not print the kernel's first line on its standard error:"$'\n'"$(cat "$tmp/qemu.out" "$tmp/qemu.err")"; fi
	# The kernel again, its console on collie's first UART. qemu runs in
	# the background of a shell with job control, which stops it should it
	# take the terminal; gdb lets the kernel run to its end.
	[ "$machine" = collie ] || { fail "console.c has a UART for collie alone, not $machine"; exit 1; }
	built make -s -B -C "$kernel" VESKNS="$stage" CPPFLAGS=-DCONSOLE_UART
	typed="$qemu_line & $gdb_line -batch -ex continue; sleep 1; jobs -l; kill -KILL %1 2>/dev/null"
	echo "$typed"
	QEMU_AUDIO_DRV=none timeout 60 script -qec "bash --norc --noprofile -i -c $(printf %q "$typed")" /dev/null \
		</dev/null 2>&1 | tr -d '\r' >"$tmp/tty.log"
	cat "$tmp/tty.log"
	if [[ $(<"$tmp/tty.log") == *"$(printf '%s\n' "${returns[@]}")"* ]]; then
		pass "the terminal shows what the kernel printed on its UART"
	else fail "the terminal does not show the kernel's UART lines"; fi
	grep -q Stopped "$tmp/tty.log" && fail "the shell stopped qemu, which took the terminal"
	;;
*) echo "paste.sh: no way '$way'"; exit 2 ;;
esac
exit $status
