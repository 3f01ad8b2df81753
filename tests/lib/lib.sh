# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# Sourced by every script of the tests and the benchmark: one way to say
# ok and FAIL, the tests' own environment and arguments, the build's
# facts, ELF facts, booting a board, and reading the documents' blocks.
# Writing them is write.sh's, which the writers source after this.
# shellcheck shell=bash
set -uo pipefail
# A test sets its own environment: tools' messages in one language, and
# no build of a test takes flags, a build type, make's job slots or
# command line, folders to install into, packages to find or a git
# repository from the user's environment, nor a way of reading options:
# what the Makefile keeps from the library's builds
# (tools/build-environment.mk), and the tests' own.
export LC_ALL=C
# The top of the library's tree, which holds these scripts.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# make_list NAME: the names of tools/build-environment.mk's list NAME
# (VESKNS_MAKE_OWN, make's own variables; VESKNS_MAKE_STATE, what a make
# hands the makes it runs), a line each.
make_list() { sed -n "s/^$1 = //p" "$top/tools/build-environment.mk" | tr ' ' '\n'; }
# shellcheck disable=SC2046 # the names, a word each
unset $(sed -n 's/^unexport //p' "$top/tools/build-environment.mk") $(make_list VESKNS_MAKE_STATE) \
	DESTDIR PREFIX prefix libdir includedir mandir CMAKE_INSTALL_PREFIX \
	veskns_ROOT VESKNS_ROOT VESKNS_BUILD POSIXLY_CORRECT GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE
status=0
# The scratch folder: make and why3 cannot take a blank in a path, so one
# in TMPDIR gives way to /tmp. One that takes no file, full or read-only,
# is said in one line, before a test reads a tool's failure to write there
# as the tool's own.
case ${TMPDIR:-} in *[[:space:]]*) export TMPDIR=/tmp ;; esac
scratch_full="TMPDIR '${TMPDIR:-/tmp}' takes no file (full or read-only): free space there, or give TMPDIR a folder that does"
{ tmp=$(mktemp -d 2>/dev/null) && trap 'rm -rf "$tmp"' EXIT && { head -c 65536 /dev/zero >"$tmp/.room"; } 2>/dev/null &&
	rm -f "$tmp/.room"; } || { echo "FAIL: $scratch_full"; exit 1; }
# The C library's headers for which the install fixture's stage holds
# stand-ins that stop a compile (tests/install/stage.sh), its usr/include
# a host's as a kernel at /usr meets it.
# shellcheck disable=SC2034 # the install tests' to read
c_library_stand_ins=(stdint limits string stddef stdarg)
# shellcheck disable=SC2034 # status: each script exits with it
fail() { echo "FAIL: $*"; status=1; }
pass() { echo "ok: $*"; }
# named NAME... -- ARG...: a script's arguments, --NAME=VALUE each: it
# sets the variable NAME (a dash in it an underscore) to VALUE, every NAME
# given but one marked NAME? (then empty when not given); the other ARGs
# are left in order in the array args. An option that is not a NAME, or
# a NAME not given, stops the script, naming it (exit 2).
named() {
	local _names=() _arg _key _name _n _found
	while [ $# -gt 0 ] && [ "$1" != -- ]; do _names+=("$1"); shift; done
	shift
	args=()
	for _name in "${_names[@]}"; do _name=${_name%\?}; printf -v "${_name//-/_}" %s ''; done
	for _arg in "$@"; do
		case $_arg in
		--*=*)
			_key=${_arg%%=*} _key=${_key#--}
			# No pipe into grep -q: under pipefail, the writer's SIGPIPE
			# would fail the match at random.
			_found=
			for _n in "${_names[@]}"; do [ "${_n%\?}" != "$_key" ] || _found=1; done
			[ -n "$_found" ] || { echo "${0##*/}: no option --$_key"; exit 2; }
			printf -v "${_key//-/_}" %s "${_arg#*=}" ;;
		*) args+=("$_arg") ;;
		esac
	done
	for _name in "${_names[@]}"; do
		case $_name in *\?) continue ;; esac
		_found=
		for _arg in "$@"; do case $_arg in "--$_name="*) _found=1 ;; esac; done
		[ -n "$_found" ] || { echo "${0##*/}: --$_name=... not given"; exit 2; }
	done
}
# read_facts: the facts of this tree's build, shell variables of the file
# it writes from cmake/facts.json and the routine's source
# (tests/cmake/vesknsTests.cmake), which VESKNS_FACTS, in each test's
# environment, names: the one way a script reads them.
read_facts() {
	[ -f "${VESKNS_FACTS:-}" ] || { fail "no facts of the build ('${VESKNS_FACTS:-}'): run this as make check does"; exit 1; }
	# The names it may set (tests/cmake/vesknsTests.cmake writes them;
	# cost_* and board_* in the ARM tree alone), declared so that shellcheck
	# sees where the scripts' facts come from: each keeps its value, and
	# one the file does not set stays unset.
	# shellcheck disable=SC2034 # the scripts' to read
	declare -g routine t_line append_line format_text kind_text t_text append_text default_level \
		caller_flags arm_caller_flags interwork_caller_flags cost_fixed cost_scan cost_copy \
		board_machine board_cpu board_ram
	# shellcheck source=/dev/null # the build writes it
	. "$VESKNS_FACTS"
}
# copy_tree SOURCE_DIR DIR: the tree's own files into DIR, as a release
# tarball holds them: no .git (.gitignore stays, as make dist keeps it), no
# build folder (each holds a CACHEDIR.TAG), every copy writable whatever
# the tree's modes.
copy_tree() {
	mkdir -p "$2" && tar -C "$1" --exclude=./.git --exclude-caches-all --mode=u+w -cf - . |
		tar -C "$2" --no-same-owner -xf - || return 1
	# A folder that held build folders alone, as the presets' build/ does
	# (make marks its own), is left empty by them: it goes too.
	local dir
	# The build folders are not walked: other tests write in them now.
	(cd "$1" && find . -name .git -prune -o -type d -exec test -e '{}/CACHEDIR.TAG' ';' -prune -print 2>/dev/null) |
		while read -r dir; do
			dir=${dir%/*}
			while [ "$dir" != . ] && rmdir "$2/$dir" 2>/dev/null; do dir=${dir%/*}; done
		done
}

# own_mounts SCRIPT ARGS...: unless this is that run, SCRIPT runs again,
# with ARGS, in a mount namespace of its own (root's, or for a user one
# within a user namespace, as its root), where what it mounts, a folder
# bound read-only or a small tmpfs, is seen by it alone; then this run
# exits with its status. Where none can be made, it is not run.
own_mounts() {
	if [ -n "${VESKNS_OWN_MOUNTS:-}" ]; then
		unset VESKNS_OWN_MOUNTS
		# What it mounted in the scratch folder goes first.
		trap 'findmnt -rno TARGET | grep -F "$tmp/" | sort -r | xargs -r -d "\n" -n 1 umount; rm -rf "$tmp"' EXIT
		return 0
	fi
	local how=(--mount)
	[ "$(id -u)" = 0 ] || how=(--user --map-root-user --mount)
	unshare "${how[@]}" true 2>/dev/null || { echo "not run: no mount namespace can be made here (unshare ${how[*]})"; exit 0; }
	VESKNS_OWN_MOUNTS=1 unshare "${how[@]}" "$@"
	exit $?
}
# read_only DIR: DIR bound read-only onto itself (in own_mounts' run).
read_only() { mount --bind "$1" "$1" && mount -o remount,bind,ro "$1"; }
# tmpfs DIR: a small disk of its own on DIR, 16 MiB; fill DIR [ROOM]: it
# filled, but for ROOM bytes.
tmpfs() { mount -t tmpfs -o size=16m tmpfs "$1"; }
fill() {
	local free
	free=$(df --output=avail -B1 "$1" | tail -n 1)
	{ head -c $((free - ${2:-0})) /dev/zero >"$1/.filler"; } 2>/dev/null
	return 0
}

# built_trees TREE: the trees built beside TREE, a tree of its build
# folder, as its configure found them (tests/cmake/vesknsTests.cmake): make's
# TREES (make TREES=host builds no ARM tree, TREES=arm no host tree), or,
# for a tree that a preset configured, itself and the other where that is
# built: for a make install of that folder.
built_trees() {
	local trees
	trees=$(cat "$1/tests/trees.txt" 2>/dev/null)
	echo "${trees:-host arm}"
}

# pre_eabi FILE: every ELF header in FILE says EABI version 0 (the GNU
# convention before the EABI, the top byte of e_flags) and software FP.
pre_eabi() {
	local flags n=0 bad=0
	while read -r flags; do
		n=$((n + 1))
		(( (flags >> 24) == 0 )) || { fail "$1: EABI version $((flags >> 24)), want 0"; bad=1; }
		(( flags & 0x200 )) || { fail "$1: e_flags $flags lack the software-FP bit"; bad=1; }
	done < <("${READELF:-readelf}" -h "$1" | awk '/Flags:/ {print $2}' | tr -d ,)
	(( n > 0 )) || { fail "$1: no ELF header"; return 1; }
	return $bad
}

# qemu_command BOARD IMAGE: the command that boots IMAGE on BOARD
# (MACHINE, or MACHINE -cpu CPU), in a privileged mode with semihosting,
# the image's output alone on standard output and qemu's own messages on
# standard error; wrapped as the documents show it.
qemu_command() {
	printf '%s\n' "qemu-system-arm -M $1 -display none -monitor none -serial none \\" \
		"      -chardev stdio,id=out -semihosting-config enable=on,chardev=out \\" "      -kernel $2"
}
# boot MACHINE CPU IMAGE: runs IMAGE on the emulated board MACHINE, on its
# own core or on CPU when one is given, by qemu_command with the
# installed qemu-system-arm, for BOOT_SECONDS at most. What the image
# printed is in $tmp/boot.log, what qemu-system-arm said of itself in
# $tmp/qemu.log; the exit status is qemu's (124: no end in time).
boot() {
	local command
	command=$(qemu_command "$1${2:+ -cpu $2}" "$(printf %q "$3")")
	command=$(printf %q "${QEMU_SYSTEM_ARM:-qemu-system-arm}")${command#qemu-system-arm}
	QEMU_AUDIO_DRV=none timeout "${BOOT_SECONDS:-10}" bash -c "$command" </dev/null >"$tmp/boot.log" 2>"$tmp/qemu.log"
}
# qemu_version: the installed qemu-system-arm's, as MAJOR.MINOR.MICRO.
qemu_version() {
	"${QEMU_SYSTEM_ARM:-qemu-system-arm}" --version | sed -n '1s/^QEMU emulator version \([0-9.]*\).*/\1/p'
}
# qemu_lacks MACHINE CPU: what the installed qemu-system-arm lacks of that
# board, "machine 'M'" or "core 'C'", as its own lists name them; nothing
# when it has both.
qemu_lacks() {
	local q=${QEMU_SYSTEM_ARM:-qemu-system-arm}
	if ! "$q" -M help | awk 'NR > 1 { print $1 }' | grep -qxF -- "$1"; then
		echo "machine '$1'"
	elif [ -n "$2" ] && ! "$q" -M "$1" -cpu help | awk 'NR > 1 { print $1 }' | grep -qxF -- "$2"; then
		echo "core '$2'"
	fi
}
# qemu_said: qemu's own messages, when a boot went wrong.
qemu_said() { [ -s "$tmp/qemu.log" ] && { echo "qemu-system-arm said:"; cat "$tmp/qemu.log"; }; return 0; }

# The documents' blocks, between the marks of tests/lib/marks.awk, the
# one home of their spelling: marks_awk, its functions, for an awk
# program to begin with (opens and ends, NAME in name).
marks_awk=$(cat "$top/tests/lib/marks.awk")
# block DOC NAME: the lines of DOC's block NAME.
block() {
	awk -v name="$2" "$marks_awk
		ends(\$0, name) { exit }
		on { print }
		opens(\$0, name) { on = 1 }" "$1"
}
# has_mark DOC NAME opens|ends: DOC has a line that opens, or ends, its
# block NAME; has_block DOC NAME: DOC has the block NAME.
has_mark() { awk -v name="$2" "$marks_awk
	$3(\$0, name) { found = 1; exit } END { exit !found }" "$1"; }
has_block() { has_mark "$1" "$2" opens; }
# pasteable DOC: the names of DOC's blocks marked for pasting, a line each.
pasteable() { awk "$marks_awk
	paste_name(\$0) != \"\" { print paste_name(\$0) }" "$1"; }

# code DOC NAME...: the lines of those blocks of DOC without their fences:
# commands or Makefile lines to use as they stand.
code() {
	local doc=$1 name
	shift
	for name in "$@"; do block "$doc" "$name"; done | grep -v '^```'
}

# fenced FILE: FILE's lines as a Markdown code block.
fenced() { echo '```'; cat "$1"; echo '```'; }
