# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# Sourced by every script of the tests and the benchmark: one way to say
# ok and FAIL, ELF facts, booting a board, and the blocks of the documents
# that show what the code prints.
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
# shellcheck disable=SC2046
unset $(sed -n 's/^unexport //p' "$top/tools/build-environment.mk") \
	MAKEFLAGS MFLAGS GNUMAKEFLAGS MAKELEVEL MAKEOVERRIDES \
	DESTDIR PREFIX prefix libdir includedir mandir CMAKE_INSTALL_PREFIX \
	veskns_ROOT VESKNS_ROOT VESKNS_BUILD POSIXLY_CORRECT GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE
status=0
# The scratch folder: make and why3 cannot take a blank in a path, so one
# in TMPDIR gives way to /tmp. One that takes no file, full or read-only,
# is said in one line, before a test reads a tool's failure to write there
# as the tool's own.
case ${TMPDIR:-} in *[[:space:]]*) export TMPDIR=/tmp ;; esac
scratch_full="TMPDIR '${TMPDIR:-/tmp}' takes no file (full or read-only): free space there, or give TMPDIR a folder that does"
tmp=$(mktemp -d 2>/dev/null) && trap 'rm -rf "$tmp"' EXIT && { head -c 65536 /dev/zero >"$tmp/.room"; } 2>/dev/null &&
	rm -f "$tmp/.room" || { echo "FAIL: $scratch_full"; exit 1; }
# The C library's headers for which the install fixture's stage holds
# stand-ins that stop a compile (tests/install/stage.sh), its usr/include
# a host's as a kernel at /usr meets it.
c_library_stand_ins=(stdint limits string stddef stdarg)
fail() { echo "FAIL: $*"; status=1; }
pass() { echo "ok: $*"; }
# copy_tree SOURCE_DIR DIR: the tree's own files into DIR, as a release
# tarball holds them: no .git (.gitignore stays, as make dist keeps it), no
# build folder (each holds a CACHEDIR.TAG), every copy writable whatever
# the tree's modes.
copy_tree() {
	mkdir -p "$2" && tar -C "$1" --exclude=./.git --exclude-caches-all --mode=u+w -cf - . | tar -C "$2" --no-same-owner -xf -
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
		trap 'findmnt -rno TARGET | grep -F "$tmp/" | sort -r | while read -r m; do umount "$m"; done; rm -rf "$tmp"' EXIT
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

# built_trees TREE: the trees make built beside TREE, a tree of its build
# folder, as it gave them to CMake (make's TREES; make TREES=host builds
# no ARM tree, TREES=arm no host tree): for a make install of that folder.
built_trees() {
	local trees
	trees=$(sed -n 's/^VESKNS_TREES:STRING=//p' "$1/CMakeCache.txt" 2>/dev/null)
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
		'      -chardev stdio,id=out -semihosting-config enable=on,chardev=out \' "      -kernel $2"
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

# A block of a document is the lines between a line "<!-- NAME -->" and a
# line "<!-- end NAME -->" (in a manual page, ".\" NAME" and ".\" end NAME").
# A block meant to be pasted into a kernel opens "<!-- paste: NAME -->"
# (".\" paste: NAME") instead; a test builds it as pasted (tests/paste/).
# The awk conditions for a block's first and last marks, NAME in name.
block_opens='$0 == "<!-- " name " -->" || $0 == "<!-- paste: " name " -->" || $0 == ".\\\" " name || $0 == ".\\\" paste: " name'
block_ends='$0 == "<!-- end " name " -->" || $0 == ".\\\" end " name'
# block DOC NAME: those lines.
block() {
	awk -v name="$2" "$block_ends { exit }
		on { print }
		$block_opens { on = 1 }" "$1"
}
# has_mark DOC NAME CONDITION: DOC has a line of block NAME's that
# CONDITION ($block_opens or $block_ends) holds; has_block DOC NAME: DOC
# has the block NAME.
has_mark() { awk -v name="$2" "$3 { found = 1; exit } END { exit !found }" "$1"; }
has_block() { has_mark "$1" "$2" "$block_opens"; }
# pasteable DOC: the names of DOC's blocks marked for pasting, a line each.
pasteable() { sed -nE -e 's/^<!-- paste: (.*) -->$/\1/p' -e 's/^\.\\" paste: (.*)$/\1/p' "$1"; }

# code DOC NAME...: the lines of those blocks of DOC without their fences:
# commands or Makefile lines to use as they stand.
code() {
	local doc=$1 name
	shift
	for name in "$@"; do block "$doc" "$name"; done | grep -v '^```'
}

# with_block DOC NAME FILE: DOC's lines, with those of its block NAME
# FILE's.
with_block() {
	awk -v name="$2" -v body="$3" "
		$block_ends { while ((getline l <body) > 0) print l; on = 0 }
		!on { print }
		$block_opens { on = 1 }" "$1"
}
# put_files FILE DOC...: each FILE becomes the DOC after it, all or none:
# each is copied beside its DOC first, then all are renamed into place, so
# that a write that fails (a read-only tree, a full disk) leaves every DOC
# as it was; it fails, naming the DOC and why.
put_files() {
	local news=() docs=() new err
	while [ $# -ge 2 ]; do
		new=$(dirname "$2")/.${2##*/}.new
		if ! err=$(cp --no-preserve=mode,ownership "$1" "$new" 2>&1); then
			rm -f "$new" "${news[@]}"
			fail "cannot write ${2#"$top"/}: ${err##*: }; left as it was${docs:+, and so are ${docs[*]#"$top"/}}"
			return 1
		fi
		news+=("$new") docs+=("$2")
		shift 2
	done
	local i
	for i in "${!news[@]}"; do
		mv -f "${news[$i]}" "${docs[$i]}" || { rm -f "${news[@]:$i}"; fail "cannot write ${docs[$i]#"$top"/}"; return 1; }
	done
}
# write_block DOC NAME FILE: the block NAME of DOC becomes FILE's lines.
write_block() {
	local out
	out=$(mktemp "$tmp/block.XXXXXX") && with_block "$1" "$2" "$3" >"$out" && put_files "$out" "$1"
}

# written DOC NAME: some test of make docs writes the block NAME of DOC
# (FILE from the top): VESKNS_WRITERS names the trees' lists of writers,
# files of lines TEST|FILE:BLOCK|..., joined by ":".
written() {
	local list lists
	IFS=: read -ra lists <<<"${VESKNS_WRITERS:-}"
	for list in "${lists[@]}"; do
		[ -f "$list" ] && tr '|' '\n' <"$list" | grep -qxF -- "$1:$2" && return 0
	done
	return 1
}

# ended FILE: FILE's last line ends, and so does a code block it opens
# (``` or a manual page's .Bd).
ended() {
	local first last
	[ -z "$(tail -c 1 "$1")" ] || return 1
	first=$(head -n 1 "$1") last=$(tail -n 1 "$1")
	case $first in
	'```') [ "$last" = '```' ] ;;
	.Bd*) [ "$last" = .Ed ] ;;
	esac
}

# shown DOC NAME FILE: the block NAME of DOC shows FILE's lines. The block
# must be one that a test writes in make docs (written); with
# VESKNS_DOCS=write (make docs, which runs only those tests) the test
# named VESKNS_WRITER writes those of its VESKNS_WRITES, the blocks its
# veskns_writes() declares, and refuses an output that is empty or whose
# last line or code block is not ended; otherwise a difference fails,
# naming make docs. VESKNS_DOCS_TOP, when set, is the top of a copy of
# the documents that make docs writes instead.
# shown --whole DOC NAME FILE: DOC is FILE's lines whole, for files that
# hold no block marks (debian/'s); NAME is what the writers call it.
shown() {
	local whole= doc name file rel writer=${VESKNS_WRITER:-a test}
	[ "$1" = --whole ] && { whole=1; shift; }
	doc=$1 name=$2 file=$3
	rel=$(realpath --relative-to="$top" "$doc")
	[ -n "${VESKNS_DOCS_TOP:-}" ] && doc=$VESKNS_DOCS_TOP/$rel
	# shown_now: what DOC shows of NAME.
	shown_now() { if [ -n "$whole" ]; then cat "$doc"; else block "$doc" "$name"; fi; }
	if [ -z "$whole" ] && ! has_block "$doc" "$name"; then
		fail "$rel has no block '$name' to show it in"
	elif [ -z "$whole" ] && ! has_mark "$doc" "$name" "$block_ends"; then
		fail "$rel's block '$name', which $writer shows, has no end line ('<!-- end $name -->', or '.\\\" end $name' in a manual page): end it there"
	elif ! written "$rel" "$name"; then
		fail "$rel's block '$name' is written by no test of make docs: add $rel:$name to the veskns_writes() of the test that shows it, in its folder's CMakeLists.txt"
	elif shown_now | cmp -s - "$file"; then
		pass "$rel shows $name as it is"
	elif [ "${VESKNS_DOCS:-}" = write ] && ! tr '|' '\n' <<<"${VESKNS_WRITES:-}" | grep -qxF -- "$rel:$name"; then
		fail "$rel's $name is not what the code shows now, and $writer does not write it (its veskns_writes())"
	elif [ "${VESKNS_DOCS:-}" = write ] && [ ! -s "$file" ]; then
		fail "$writer printed nothing for $rel's $name: left as it was"
	elif [ "${VESKNS_DOCS:-}" = write ] && ! ended "$file"; then
		fail "$writer's output for $rel's $name is not ended (its last line, or its code block): left as it was"
	elif [ "${VESKNS_DOCS:-}" = write ]; then
		if [ -n "$whole" ]; then put_files "$file" "$doc"; else write_block "$doc" "$name" "$file"; fi &&
			pass "$rel: $name written"
	else
		fail "$rel's $name is not what the code shows now; make docs writes it:"$'\n'"$(shown_now | diff - "$file")"
	fi
}

# fenced FILE: FILE's lines as a Markdown code block.
fenced() { echo '```'; cat "$1"; echo '```'; }
