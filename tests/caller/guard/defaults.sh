#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# What the library, held in a kernel's tree, sets for the kernel: its
# tests and install rules stay its own, and the kernel's files are compiled
# with the flags the archive's callers share and nothing else of the
# library's, no warnings and no -Werror. With VESKNS_INSTALL=ON given, the
# kernel's install holds the library's files too.
# usage: defaults.sh DIR CALLER_FLAGS -- CMAKE_OPTIONS...   (this folder's
# C kernel, in DIR/build, the library's files in DIR/veskns)
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../../lib/lib.sh"
dir=$1 flags=$2
shift 3
asked=
case " $* " in *" -DVESKNS_INSTALL=ON "*) asked=1 ;; esac
rm -rf "$dir" && copy_tree "$top" "$dir/veskns" || exit 1
{ cmake --fresh -S "$top/tests/caller/guard" -B "$dir/build" -DVESKNS="$dir/veskns" \
	-DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" && cmake --build "$dir/build" &&
	cmake --install "$dir/build" --prefix "$dir/install"; } >"$tmp/log" 2>&1 ||
	{ fail "the kernel's build and install:"$'\n'"$(tail -20 "$tmp/log")"; exit 1; }

tests=$(ctest --test-dir "$dir/build" -N | sed -n 's/^Total Tests: //p')
if [ "$tests" = 0 ]; then pass "the kernel's CTest has none of the library's tests"
else fail "the kernel's CTest lists ${tests:-no count of} tests: $(ctest --test-dir "$dir/build" -N | grep 'Test *#')"; fi

installed=$(cd "$dir/install" && find . -type f | sort | tr '\n' ' ')
if [ -n "$asked" ]; then
	case $installed in
	*/libveskns.a\ *) case $installed in
		*/veskns.h\ *) pass "asked for, the kernel's install holds the library's: $installed" ;;
		*) fail "asked for, the kernel's install lacks the header: $installed" ;;
		esac ;;
	*) fail "asked for, the kernel's install lacks the archive: $installed" ;;
	esac
elif [ "$installed" = "./boot/kernel " ]; then
	pass "the kernel's install holds the kernel alone"
else
	fail "the kernel's install holds more than the kernel: $installed"
fi

# The command that compiles the kernel's own kernel.c, as words.
command=$(sed -n 's/^ *"command": "\(.*kernel\/kernel\.c\)",\{0,1\}$/\1/p' "$dir/build/compile_commands.json")
[ -n "$command" ] || { fail "no command compiles kernel.c in compile_commands.json"; exit 1; }
for flag in $flags; do
	case " $command " in *" $flag "*) ;; *) fail "kernel.c is compiled without $flag: $command" ;; esac
done
# shellcheck disable=SC2086 # the compile command, a word each
library=$(printf '%s\n' $command | grep -E '^-(W|O|g$)' | tr '\n' ' ')
if [ -z "$library" ]; then pass "kernel.c takes the shared flags ($flags) and no warning or optimisation of the library's"
else fail "kernel.c is compiled with the library's $library: $command"; fi
exit $status
