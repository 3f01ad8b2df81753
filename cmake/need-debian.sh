#!/bin/sh
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The Debian packages each make target needs: installs those missing when
# run as root on Debian, else names the apt-get line and fails.
# usage: need-debian.sh lib|check|prove|bench|dist|deb|may-fetch|build-depends [TREE...]
#   TREE: host or arm, the trees make builds (make's TREES): lib and check
#   name what those need; both by default. The host tree needs no ARM
#   compiler, which Debian has on a few machines alone.
#   may-fetch: exits 0 when this run may take packages from Debian at all
#   (install them, or fetch tools into a cache); else says why not, exits 3
#   in a package build and 1 otherwise.
#   build-depends: debian/control's field, made of these lists.
# In a package build, make check needs what Build-Depends gives under the
# build's profiles (DEB_BUILD_PROFILES), as dpkg-checkbuilddeps reads them.
lib_host="cmake=cmake g++=g++ make=make"
# The ARM archive is built by Debian's cross compiler for arm-linux-gnueabi,
# or on a 32-bit ARM machine, whose releases have none, by its own g++
# given the archive's flags (cmake/arm-build.toolchain.cmake).
cross="arm-linux-gnueabi-g++=g++-arm-linux-gnueabi"
lib_arm=$cross
case "$(dpkg --print-architecture 2>/dev/null)" in armel | armhf) lib_arm= ;; esac
# Frama-C 25 with the Why3 it was built for is Debian 12's; on a later
# release the proof fetches Debian 12's set itself (tests/proof/proof-tools.sh).
# A package build, which fetches nothing, proves only when asked with the
# profile pkg.veskns.proof, which on Debian 12 alone gives the tools.
proof_tools="frama-c=frama-c-base why3=why3 z3=z3 cvc4=cvc4"
proof_when="pkg.veskns.proof !nocheck"
prove=
if [ "$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")" = bookworm ]; then
	prove=$proof_tools
fi
# arm-none-eabi-gcc 15 and later ship no <stdint.h> of their own: the C
# library they read by default, picolibc, gives it; Debian 12's and 13's
# keep their own, and picolibc apart.
libc_tools="/usr/arm-none-eabi/include/stdint.h=picolibc-arm-none-eabi"
libc=$libc_tools
case "$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")" in bookworm | trixie) libc= ;; esac
# make check's: what both trees' tests need, then the host tree's alone
# (dpkg-dev's for the Debian files' tests, a build-essential package that
# Build-Depends leaves out), then the ARM tree's alone.
check_both="/usr/src/googletest/CMakeLists.txt=googletest /usr/include/unicorn/unicorn.h=libunicorn-dev
	/usr/include/gelf.h=libelf-dev pkg-config=pkgconf git=git mandoc=mandoc man=man-db clang=clang"
check_host="/usr/share/man/man3/strcat.3.gz=manpages-dev
	/usr/include/benchmark/benchmark.h=libbenchmark-dev reuse=reuse groff=groff-base
	dpkg-source=dpkg-dev shellcheck=shellcheck"
check_arm="qemu-arm=qemu-user qemu-system-arm=qemu-system-arm gdb-multiarch=gdb-multiarch
	arm-none-eabi-gcc=gcc-arm-none-eabi meson=meson ld.lld=lld"
# holds "A !B...": true when the build's profiles hold A and not B, as
# a restriction list in Build-Depends reads them.
profiles=" ${DEB_BUILD_PROFILES:-} "
holds() {
	for term in $1; do
		case $term in
		'!'*) case $profiles in *" ${term#!} "*) return 1 ;; esac ;;
		*) case $profiles in *" $term "*) ;; *) return 1 ;; esac ;;
		esac
	done
}
# In a package build, the tests' packages but under nocheck, the proof's
# only under pkg.veskns.proof; elsewhere, the tests' and the proof's that
# this release can give.
if [ -z "${DEB_BUILD_ARCH:-}${DEB_RULES_REQUIRES_ROOT:-}" ]; then
	tests=yes
	prove_check=$prove
else
	tests='' prove_check=''
	! holds '!nocheck' || tests=yes
	! holds "$proof_when" || prove_check=$proof_tools
fi
# A package build never changes the machine: dpkg-buildpackage exports
# DEB_BUILD_ARCH and DEB_RULES_REQUIRES_ROOT; a user asks with NO_INSTALL.
may_fetch() {
	if [ -n "${DEB_BUILD_ARCH:-}${DEB_RULES_REQUIRES_ROOT:-}" ]; then
		echo "a package build (DEB_BUILD_ARCH or DEB_RULES_REQUIRES_ROOT is set) installs nothing"
		return 3
	elif [ -n "${NO_INSTALL:-}" ]; then
		echo "NO_INSTALL=$NO_INSTALL: nothing is installed"
	else return 0; fi
	return 1
}
# make deb: Debian's build tools first, build-essential among them, which
# dpkg-checkbuilddeps requires of every build; then debian/control's
# Build-Depends under DEB_BUILD_PROFILES, as dpkg-checkbuilddeps finds
# them and apt-get build-dep installs them.
# make dist has git list the tree's files (tools/dist.sh).
dist="git=git"
deb="$dist dpkg-checkbuilddeps=dpkg-dev /usr/share/build-essential/list=build-essential"
tree=$(cd "$(dirname "$0")/.." && pwd)
build_deps() {
	# shellcheck disable=SC2086 # the profiles, one a word, joined by commas
	p=$(set -f && set -- $profiles && IFS=, && echo "$*")
	unmet=$(cd "$tree" && dpkg-checkbuilddeps ${p:+-P"$p"} 2>&1) && return 0
	missing=" $(echo "$unmet" | sed -n 's/.*unmet build dependencies: //Ip')"
	if ! why=$(may_fetch) || [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
		echo "missing Debian packages:$missing"
		echo "${why:+$why; }install them with: sudo apt-get build-dep ${p:+-P $p }$tree"
		return 1
	fi
	echo "installing from Debian:$missing"
	(cd "$tree" && apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq ${p:+-P "$p"} ./ >/dev/null)
}

# build_depends: the lists as debian/control's fields, for the two halves
# of a package build (debian/rules): Build-Depends, what both need, make's
# and both trees' tests'; Build-Depends-Arch, the host tree's tests', the
# proof's only under pkg.veskns.proof; Build-Depends-Indep, the ARM
# compiler and the ARM tree's tests'. The tests' packages but for nocheck
# builds; not the build-essential packages, which every Debian build has.
dep() {
	case ${1#*=} in g++ | make | dpkg-dev) return ;; esac
	printf '%s %s%s' "$sep" "${1#*=}" "$2"
	sep=,
}
# field NAME FIRST LIST SUFFIX [LIST SUFFIX...]: the field, FIRST (if any)
# then each LIST's packages with its SUFFIX, one a line.
field() {
	printf '%s:%s' "$1" "${2:+ $2}"
	sep=${2:+,}
	shift 2
	while [ $# -gt 0 ]; do
		for need in $1; do dep "$need" "$2"; done
		shift 2
	done
	echo
}
build_depends() {
	field Build-Depends 'debhelper-compat (= 13)' "$lib_host" '' "$check_both" ' <!nocheck>' | sed 's/, /,\n /g'
	field Build-Depends-Arch '' "$check_host" ' <!nocheck>' "$proof_tools" " <$proof_when>" | sed 's/, /,\n /g'
	field Build-Depends-Indep '' "$cross" ' [!armel !armhf]' "$check_arm" ' <!nocheck>' "$libc_tools" ' <!nocheck>' | sed 's/, /,\n /g'
}
kind=${1:-}
[ $# = 0 ] || shift
# The trees asked for: make's TREES.
trees=${*:-host arm}
lib=$lib_host check_trees=
for tree in $trees; do
	case $tree in
	host) check_trees="$check_trees $prove_check${tests:+ $check_host}" ;;
	arm) lib="$lib $lib_arm" check_trees="$check_trees${tests:+ $libc $check_arm}" ;;
	*) echo "need-debian.sh: no tree $tree: host or arm" >&2; exit 2 ;;
	esac
done
check="$lib${tests:+ $check_both} $check_trees"
bench="$check gnuplot=gnuplot-nox"
case $kind in
lib) needs=$lib ;; check) needs=$check ;; prove) needs=$prove ;; bench) needs=$bench ;; dist) needs=$dist ;; deb) needs=$deb ;;
may-fetch) may_fetch; exit ;;
build-depends) build_depends; exit 0 ;;
*) echo "usage: $0 lib|check|prove|bench|dist|deb|may-fetch|build-depends [host|arm...]" >&2; exit 2 ;;
esac

missing=
for need in $needs; do
	what=${need%%=*}
	case $what in
	/*) [ -e "$what" ] ;;
	*) command -v "$what" >/dev/null ;;
	esac || missing="$missing ${need#*=}"
done
if [ -z "$missing" ]; then :
elif ! why=$(may_fetch); then
	echo "missing Debian packages:$missing"
	echo "$why; install them with: sudo apt-get install --no-install-recommends$missing"
	exit 1
elif [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
	echo "installing from Debian:$missing"
	# Only what is named: gcc-arm-none-eabi's recommended newlib is not needed.
	# shellcheck disable=SC2086 # $missing: the packages, a word each
	apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends$missing >/dev/null ||
		exit 1
else
	echo "missing Debian packages:$missing"
	echo "install them with: sudo apt-get install --no-install-recommends$missing"
	exit 1
fi
[ "$kind" != deb ] || build_deps
