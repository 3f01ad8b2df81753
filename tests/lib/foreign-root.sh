#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# COMMAND in a Debian root of another machine, ARCH (arm64, armhf, armel),
# emulated by qemu-user, without changing this machine: Debian's
# qemu-user-static is unpacked into a folder, and its handler registered
# only in the binfmt_misc of a user namespace of our own (Linux 6.7 and
# later give each user namespace one), in which mmdebstrap makes the root
# from the machine's apt sources (tests/lib/release-sources.sh) and its
# settings of Release files' dates, and the root runs. The root holds the tree as make dist packs it, unpacked in
# /root/veskns, and make, as the README has a user install it first;
# COMMAND runs there as root under bash -c, its exit status ours. The
# seconds spent making the root and running COMMAND are said last.
# usage: foreign-root.sh [--keep DIR [--keep-tree]] [--source DIR] ARCH COMMAND...
#   --keep DIR: the root is made in DIR, or used again if DIR holds one,
#   and kept; the tree is unpacked anew each time, unless
#   --keep-tree: a kept root's /root/veskns is left as it is.
# RELEASE names the root's release (the machine's own by default).
set -euo pipefail
export LC_ALL=C

# ARCH's qemu-user machine
qemu_machine() {
	case $1 in
	arm64) echo aarch64 ;;
	armhf | armel) echo arm ;;
	*) return 1 ;;
	esac
}

if [ "${1:-}" = --in-root ]; then # in the root, as root, from /srv
	export DEBIAN_FRONTEND=noninteractive
	start=$SECONDS
	{ apt-get update && apt-get install -y make; } >/srv/apt.log 2>&1 ||
		{ tail -n 40 /srv/apt.log; echo "foreign-root: FAILED: apt-get install make"; exit 1; }
	if [ "$2" = yes ]; then
		rm -rf /root/veskns && mkdir -p /root/veskns &&
			tar -C /root/veskns --strip-components=1 -xzf /srv/veskns.tar.gz
	fi
	echo "foreign-root: $(uname -m) root, $(. /etc/os-release && echo "$PRETTY_NAME"); make installed in $((SECONDS - start)) s"
	start=$SECONDS rc=0
	cd /root/veskns 2>/dev/null || cd /root
	bash -c "$(cat /srv/command)" || rc=$?
	echo "foreign-root: the command exited $rc after $((SECONDS - start)) s"
	exit $rc
fi

if [ "${1:-}" = --in-namespace ]; then # root of a user namespace of our own
	shift; qemu=$1 root=$2 make_root=$3 arch=$4 tmp=$5 tree=$6
	# Real root maps our ids; until then we are nobody.
	for _ in $(seq 200); do [ -s /proc/self/uid_map ] && [ "$(id -u)" = 0 ] && break; sleep 0.05; done
	[ "$(id -u)" = 0 ] || { echo "foreign-root: FAILED: the user namespace was not mapped"; exit 1; }
	mount -t proc proc /proc
	mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc ||
		{ echo "foreign-root: FAILED: no binfmt_misc of a user namespace's own here (Linux 6.7 or later has one)"; exit 1; }
	machine=$(qemu_machine "$arch")
	# The handler as Debian's package describes it, opened now (F), so
	# that it runs inside the root too.
	desc=$tmp/qemu/usr/share/binfmts/qemu-$machine
	magic=$(sed -n 's/^magic //p' "$desc") mask=$(sed -n 's/^mask //p' "$desc")
	echo ":qemu-$machine:M::$magic:$mask:$qemu:OCF" >/proc/sys/fs/binfmt_misc/register
	if [ "$make_root" = yes ]; then
		mapfile -t list < "$tmp/sources"
		# The machine's apt settings of Release files' dates, as make
		# check-fresh's roots take them, so that a frozen mirror's
		# expired ones do not stop it.
		aptopts=()
		for key in Acquire::Check-Valid-Until Acquire::Check-Date; do
			while IFS= read -r line; do aptopts+=("--aptopt=$line"); done < <(apt-config dump "$key")
		done
		start=$SECONDS
		# The root is a machine as Debian's installer leaves one, whose
		# /etc/hosts names localhost.
		# shellcheck disable=SC2016 # "$1", the root, is for mmdebstrap's sh
		TMPDIR=$tmp mmdebstrap --mode=unshare --variant=minbase --architectures="$arch" "${aptopts[@]}" \
			--customize-hook='printf "127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n" >"$1/etc/hosts"' \
			"${RELEASE:-bookworm}" "$root" "${list[@]}" </dev/null >"$tmp/mmdebstrap.log" 2>&1 ||
			{ tail -n 40 "$tmp/mmdebstrap.log"; echo "foreign-root: FAILED: mmdebstrap"; exit 1; }
		echo "foreign-root: the $arch root made in $((SECONDS - start)) s"
	fi
	mkdir -p "$root/srv" && cp "$tmp/veskns.tar.gz" "$tmp/command" "$root/srv/" &&
		cp "$tmp/foreign-root.sh" "$root/srv/foreign-root.sh" && cp /etc/resolv.conf "$root/etc/resolv.conf"
	mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" && mount --rbind /sys "$root/sys" &&
		mount -t tmpfs tmpfs "$root/tmp"
	exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C \
		bash /srv/foreign-root.sh --in-root "$tree"
fi

keep='' tree=yes src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
while [ $# -gt 0 ]; do
	case $1 in
	--keep) keep=$2; shift 2 ;;
	--keep-tree) tree=no; shift ;;
	--source) src=$(cd "$2" && pwd); shift 2 ;;
	*) break ;;
	esac
done
[ $# -ge 2 ] || { echo "usage: foreign-root.sh [--keep DIR [--keep-tree]] [--source DIR] ARCH COMMAND..."; exit 2; }
[ $tree = yes ] || [ -n "$keep" ] || { echo "foreign-root: --keep-tree needs --keep DIR"; exit 2; }
arch=$1; shift
qemu_machine "$arch" >/dev/null || { echo "foreign-root: $arch is not a machine this runs (arm64, armhf, armel)"; exit 2; }
[ "$(id -u)" = 0 ] || { echo "foreign-root: must run as root: it maps a user namespace's ids"; exit 1; }
tmp=$(mktemp -d) && trap 'rm -rf --one-file-system "$tmp"' EXIT
trap 'exit 130' INT TERM HUP
chmod 755 "$tmp" # apt downloads as an unprivileged user
# mmdebstrap asks arch-test whether a foreign root can run.
if ! command -v mmdebstrap >/dev/null || ! command -v arch-test >/dev/null; then
	{ apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap arch-test; } \
		</dev/null >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; echo "foreign-root: FAILED: mmdebstrap and arch-test cannot be installed"; exit 1; }
fi
# qemu-user-static unpacked, not installed: the machine's binfmt_misc is
# left as it is.
{ (cd "$tmp" && apt-get download qemu-user-static) >"$tmp/qemu.log" 2>&1 && dpkg-deb -x "$tmp"/qemu-user-static_*.deb "$tmp/qemu"; } ||
	{ cat "$tmp/qemu.log"; echo "foreign-root: FAILED: qemu-user-static cannot be fetched"; exit 1; }
qemu=$tmp/qemu/usr/bin/qemu-$(qemu_machine "$arch")-static
{ tarball=$(sh "$src/tools/dist.sh" "$src" "$tmp") && mv "$tarball" "$tmp/veskns.tar.gz"; } ||
	{ echo "$tarball"; echo "foreign-root: FAILED: make dist"; exit 1; }
printf '%s ' "$@" >"$tmp/command"
cp "${BASH_SOURCE[0]}" "$tmp/foreign-root.sh"
"$src/tests/lib/release-sources.sh" "${RELEASE:-bookworm}" "$tmp/sources.d" >"$tmp/sources"

if [ -n "$keep" ]; then
	mkdir -p "$keep" && root=$(cd "$keep" && pwd)
	if [ -x "$root/usr/bin/apt-get" ]; then make_root=no; else make_root=yes; fi
else root=$tmp/root make_root=yes; fi
# The user namespace, its ids mapped from here: there is no /etc/subuid
# for unshare's own mapping.
unshare --user --mount --pid --fork --kill-child bash "$tmp/foreign-root.sh" --in-namespace \
	"$qemu" "$root" "$make_root" "$arch" "$tmp" "$tree" &
pid=$!
# Stopped, the namespace goes too: its first process, pid 1 there, is
# killed, and all in it with it (it ignores a TERM, and qemu's handler,
# run with the program's credentials, clears unshare's --kill-child).
trap 'kill -KILL $(cat "/proc/$pid/task/$pid/children" 2>/dev/null) "$pid" 2>/dev/null; exit 130' INT TERM HUP
for _ in $(seq 200); do
	[ "$(readlink "/proc/$pid/ns/user" 2>/dev/null)" != "$(readlink /proc/self/ns/user)" ] && break; sleep 0.05
done
echo '0 0 65536' >"/proc/$pid/uid_map" && echo '0 0 65536' >"/proc/$pid/gid_map"
rc=0; wait $pid || rc=$?
echo "foreign-root: $arch: exit $rc after $SECONDS s"
exit $rc
