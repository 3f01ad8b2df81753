#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The Debian packages in a fresh Debian root, as root. The Build-Depends
# installed by apt-get build-dep, with no build profile, as Debian's build
# machines set none; doc/layout.md's make deb by an ordinary user without a
# network, the release tarball's bytes made again, nothing installed, every
# test run but the proof, which a package build leaves out and says so;
# lintian, the release's own, finds no error or warning, pedantic and
# experimental tags too, in the source package and the packages; the
# source package built as a build machine builds it, unpacked by
# dpkg-source, its Build-Depends installed by apt-get build-dep and built
# by dpkg-buildpackage, gives the same packages; make deb again by another
# user, in another folder, on another day, without the tests, gives the
# same bytes, the source package's too. Then doc/layout.md's apt-get
# install: the archives installed are the built ones with their debug
# information, each way doc/kernels.md builds a kernel against an installed
# prefix, with VESKNS=/usr, boots on the first board, and so do kernels of
# arm-none-eabi-gcc and of Clang with ld.lld, the release's own, through
# pkg-config and CMake; the host's callers run, gdb finds the source;
# autopkgtest passes each test of debian/tests/ on the root itself;
# apt-get purge leaves none of the library's files.
# It installs packages, so it runs only where told that it is in a root
# made for it (check-fresh.sh's, or one of mmdebstrap's).
# usage: check-deb.sh --in-fresh-root TARBALL   (make dist's tarball)
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
{ [ "${1:-}" = --in-fresh-root ] && [ -f "${2:-}" ] && [ "$(id -u)" = 0 ]; } ||
	{ echo "usage, as root in a Debian root made for it: $0 --in-fresh-root TARBALL"; exit 2; }
tarball=$(realpath "$2") name=$(tar -tzf "$2" | sed -n '1s|/.*||p')
export DEBIAN_FRONTEND=noninteractive
passed=0 failed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }
# bad STEP [LOG]: STEP failed; what each failed test printed (ctest's
# output on failure, up to its next test), then the end of LOG shown
bad() {
	echo "FAIL: $1"
	if [ -n "${2:-}" ]; then
		{
			awk '/\*\*\*(Failed|Exception|Timeout)/ { on = 1; n = 0 } on && /^ +Start +[0-9]+:/ { on = 0 } on && n++ < 60' "$2" | head -n 200
			tail -n 30 "$2"
		} | sed 's/^/  | /'
	fi
	failed=$((failed + 1))
}
# $packager, $another: the words that run a command as that user, in an
# environment of its own.
declare -a packager another
for user in packager another; do
	id -u $user >/dev/null 2>&1 || useradd --create-home $user || exit 1
	declare -n as=$user
	# shellcheck disable=SC2034 # as is $user's array, which the script reads by that name
	as=(setpriv --reuid="$user" --regid="$user" --init-groups env -i HOME="/home/$user" USER="$user" LOGNAME="$user"
		PATH=/usr/local/bin:/usr/bin:/bin)
done
unset -n as
installed() { dpkg-query -W -f '${Package} ${Version}\n' | sort; }
tree=/home/packager/$name
"${packager[@]}" tar -C /home/packager -xzf "$tarball" || exit 1
mapfile -t lines < <(code "$tree/doc/layout.md" packages)
[ ${#lines[@]} = 2 ] || { bad "doc/layout.md's block packages is not make deb, then apt-get install"; exit 1; }

echo "== apt-get build-dep ./"
if (cd "$tree" && apt-get update && apt-get build-dep -y ./ &&
	apt-get install -y --no-install-recommends lintian faketime) >"$tmp/apt.log" 2>&1
then ok "the Build-Depends installed as root"; else bad "apt-get build-dep" "$tmp/apt.log"; exit 1; fi

echo "== as packager, without a network: ${lines[0]}"
installed >"$tmp/before"
unshare --net -- "${packager[@]}" bash -c 'exec 3<>/dev/tcp/deb.debian.org/80' 2>/dev/null &&
	bad "the network namespace reaches Debian's archive"
if unshare --net -- "${packager[@]}" bash -c "cd $tree && ${lines[0]}" >"$tmp/deb.log" 2>&1; then
	ok "${lines[0]} as an ordinary user, without a network"
else bad "${lines[0]} as an ordinary user" "$tmp/deb.log"; fi
if installed | diff "$tmp/before" - >"$tmp/diff" && ! grep -q 'installing from Debian' "$tmp/deb.log"; then
	ok "it installed nothing"
else bad "it installed packages" "$tmp/diff"; fi
if cmp -s "$tree/$name.tar.gz" "$tarball"; then ok "its make dist in the unpacked tarball gave the release tarball's bytes"
else bad "its make dist in the unpacked tarball gave other bytes than the release tarball's"; fi
# Every test ran but the proof, and the build says so; a test not run here
# (a board this release's qemu lacks) says why.
build=$tree/build/deb/$name/debian/build
sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.+ +Passed.*/\1/p' "$tmp/deb.log" | sort >"$tmp/ran"
sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.+\*+Skipped.*/\1/p' "$tmp/deb.log" | sort >"$tmp/skipped"
[ "$(grep -c '^not run: ' "$tmp/deb.log")" -ge "$(grep -c . "$tmp/skipped")" ] ||
	bad "the package build skipped tests without saying why: $(paste -sd ' ' "$tmp/skipped")"
for t in host arm; do ctest --test-dir "$build/$t" -N; done | sed -nE 's/^ *Test +#[0-9]+: ([^ ]+)$/\1/p' | sort >"$tmp/all"
left=$(sort -m "$tmp/ran" "$tmp/skipped" | comm -23 "$tmp/all" - | paste -sd ' ')
said=$(grep -E 'leaves? out the proof|proof.* left out' "$tmp/deb.log")
if [ -s "$tmp/ran" ] && [ "$left" = host.proof ] && [ -n "$said" ]; then
	ok "the package build ran its $(wc -l <"$tmp/ran") tests, leaving out host.proof and saying: $said"
else bad "the package build ran $(wc -l <"$tmp/ran") tests, leaving out '${left:-none}' (want 'host.proof', said: ${said:-nothing})"; fi
# Its log shows the compiler's commands, as a package build's must but
# under DEB_BUILD_OPTIONS=terse.
if grep -qE '(^|[ /])arm-linux-gnueabi-g\+\+ .* -c .*strcat\.cpp' "$tmp/deb.log"; then
	ok "the build log shows each compiler command"
else bad "the build log shows no compiler command" "$tmp/deb.log"; fi
debs=$(cd "$tree" && find . -maxdepth 1 -name 'libveskns*.deb' -printf '%f\n' | sort | paste -sd ' ')
if [ "$debs" = "libveskns-arm-apcs-gnu-dev_${name#veskns-}_all.deb libveskns-dev_${name#veskns-}_$(dpkg --print-architecture).deb" ]; then
	ok "the packages: $debs"
else bad "the packages are '$debs'"; fi
# The two hold what make install laid out for them, but the manifests.
(cd "$build/../tmp" && find . ! -type d ! -name '*-manifest.txt' | sed 's|^\./||; s|/man/.*\.[0-9]$|&.gz|') | sort >"$tmp/laid"
if for deb in "$tree"/libveskns*.deb; do dpkg-deb -c "$deb"; done | awk '!/^d/ { print $6 }' |
	sed 's|^\./||' | grep -vE '^usr/share/(doc|lintian)/' | sort | diff "$tmp/laid" - >"$tmp/diff"; then
	ok "they hold what make install lays out, but the manifests"
else bad "they hold other files than make install lays out (< make install's, > the packages')" "$tmp/diff"; fi
{ changes=$(ls "$tree/build/deb/"*.changes 2>/dev/null) && dsc=$(ls "$tree/build/deb/"*.dsc 2>/dev/null); } ||
	{ echo "deb: $passed passed, $failed failed: no packages to go on with"; exit 1; }
if grep -qx " [0-9a-f]\{32\} [0-9]* [a-z]* [a-z]* ${dsc##*/}" "$changes"; then
	ok "make deb built the source package ${dsc##*/} beside the packages"
else bad "the .changes names no ${dsc##*/}" "$changes"; fi

lintian_flags=(-EviIL +pedantic)
echo "== lintian $(lintian --version | sed 's/^Lintian v//'), as packager, ${lintian_flags[*]}, on ${changes##*/}"
"${packager[@]}" lintian --fail-on error,warning "${lintian_flags[@]}" "$changes" >"$tmp/lintian.log" 2>&1
rc=$?
sed 's/^/  /' "$tmp/lintian.log"
[ -s "$tmp/lintian.log" ] || echo "  (lintian printed nothing)"
if [ $rc = 0 ] && ! grep -qE '^[EW]: ' "$tmp/lintian.log"; then ok "lintian: no error or warning"
else bad "lintian: errors or warnings (exit $rc)"; fi

# The source package as a build machine builds it: unpacked, its
# Build-Depends installed, built with no profile; its packages are make
# deb's bytes.
buildd=/srv/buildd
mkdir -p $buildd && cp "$dsc" "$tree/build/deb/"*.tar.xz $buildd/ || exit 1
echo "== in $buildd: dpkg-source -x ${dsc##*/} src && cd src && apt-get build-dep -y ./ && dpkg-buildpackage -us -uc"
if (cd $buildd && dpkg-source -x "${dsc##*/}" src && cd src && apt-get build-dep -y ./ &&
	DEB_BUILD_OPTIONS=parallel=$(nproc) dpkg-buildpackage -us -uc) >"$tmp/buildd.log" 2>&1; then
	ok "the source package unpacks, its Build-Depends install and it builds"
	(cd "$tree" && sha256sum libveskns*.deb) >"$tmp/sums"
	if (cd $buildd && sha256sum -c --quiet "$tmp/sums") >"$tmp/cmp.log" 2>&1; then
		ok "its packages are make deb's bytes"
	else bad "its packages differ from make deb's" "$tmp/cmp.log"; fi
else bad "the source package does not build as a build machine builds it" "$tmp/buildd.log"; fi

# Another user, folder, day, time zone and umask, and no tests.
again=/home/another/a/folder/further/down
echo "== as another, in $again, $(faketime -f +3d date -u +%F) and not $(date -u +%F): DEB_BUILD_OPTIONS=nocheck ${lines[0]}"
"${another[@]}" mkdir -p "$again" && "${another[@]}" tar -C "$again" -xzf "$tarball" || exit 1
if unshare --net -- "${another[@]}" TZ=XYZ-14 LANG=C.UTF-8 faketime -f +3d bash -c \
	"umask 077 && cd $again/$name && DEB_BUILD_OPTIONS=nocheck ${lines[0]}" >"$tmp/deb2.log" 2>&1
then
	(cd "$tree" && sha256sum libveskns*.deb) >"$tmp/sums" && (cd "$tree/build/deb" && sha256sum ./*.dsc ./*.tar.xz) >"$tmp/source"
	sed 's/^/  /' "$tmp/sums" "$tmp/source"
	if { (cd "$again/$name" && sha256sum -c --quiet "$tmp/sums") && (cd "$again/$name/build/deb" && sha256sum -c --quiet "$tmp/source"); } \
		>"$tmp/cmp.log" 2>&1; then ok "the second build's packages and source package are the same bytes"
	else bad "the second build's packages or source package differ" "$tmp/cmp.log"; fi
else bad "DEB_BUILD_OPTIONS=nocheck ${lines[0]} as another user" "$tmp/deb2.log"; fi

echo "== as root: ${lines[1]}"
printf 'APT::Get::Assume-Yes "true";\n' >"$tmp/apt.conf"
if (cd "$tree" && APT_CONFIG=$tmp/apt.conf bash -c "${lines[1]}") >"$tmp/install.log" 2>&1 &&
	[ "$(dpkg-query -W -f '${Status} ' libveskns-dev libveskns-arm-apcs-gnu-dev)" = "install ok installed install ok installed " ]
then ok "both packages installed"; else bad "${lines[1]}" "$tmp/install.log"; fi
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for kind in host arm; do
	lib=/usr/lib/$triplet
	[ $kind = host ] || lib=/usr/lib/arm-apcs-gnu
	n=$(readelf -SW "$lib/libveskns.a" 2>/dev/null | grep -c ' \.debug_')
	if cmp -s "$lib/libveskns.a" "$build/$kind/libveskns.a" && [ "$n" -gt 0 ]; then
		ok "$lib/libveskns.a is the built archive, its $n debug sections kept"
	else bad "$lib/libveskns.a is not the built archive, or has no debug section ($n)"; fi
done

# The kernel's ways in against the installed packages, with caller.sh as
# make check runs them, and their output held to the README's.
arch=$(code "$tree/doc/kernels.md" 'make lines' | sed -n 's/^ARCH *= *//p')
kernel=$tree/tests/caller/kernel callers=/home/packager/callers
"${packager[@]}" mkdir -p $callers || exit 1
# A kernel's own toolchain files: Debian's EABI cross GCC, and
# arm-none-eabi-gcc.
for cross in arm-linux-gnueabi arm-none-eabi; do
	printf '%s\n' 'set(CMAKE_SYSTEM_NAME Generic)' "set(CMAKE_C_COMPILER $cross-gcc)" "set(CMAKE_CXX_COMPILER $cross-g++)" \
		"set(CMAKE_ASM_COMPILER $cross-gcc)" 'set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)' >$callers/$cross.cmake
done
generator=(--build-generator 'Unix Makefiles' --build-noclean)
# caller WAY WHAT CALLER.SH-ARGS...: the caller built as packager in its own folder
caller() {
	local way=$1 what=$2 d=$callers/$1
	shift 2
	if "${packager[@]}" README="$tree/README.md" \
		bash "$tree/tests/lib/caller.sh" --clean "$d" "${@//@D/$d}" >"$tmp/$way.log" 2>&1; then
		ok "$way: $what"
	else bad "$way: $what" "$tmp/$way.log"; fi
}
# The first board of the default level, as the facts give it.
fact() { cmake -P "$tree/tests/lib/fact.cmake" "$@"; }
board=$(fact --first-board machine) ram=$(fact --first-board ram)
make_kernel=(make -s -C @D -f "$kernel/Makefile" VESKNS_LINES=veskns.mk VESKNS=/usr RAM_BASE="$ram")
echo "== callers, as packager, against /usr"
booted="built with VESKNS=/usr and booted on $board"
caller make-by-hand "doc/kernels.md's lines by hand, $booted" --doc "$tree/doc/kernels.md" --lines @D/veskns.mk \
	--block 'make lines' --block 'make by hand' --run @D/kernel --board "$board" -- "${make_kernel[@]}"
caller make-pkg-config "doc/kernels.md's lines with pkg-config, $booted" --doc "$tree/doc/kernels.md" \
	--lines @D/veskns.mk --block 'make lines' --block 'make pkg-config' --run @D/kernel --board "$board" -- "${make_kernel[@]}"
caller make-ld "doc/kernels.md's lines, linked with ld, $booted" --doc "$tree/doc/kernels.md" --lines @D/veskns.mk \
	--block 'make lines' --block 'make by hand' --run @D/kernel --board "$board" -- "${make_kernel[@]}" LINK_WITH_LD=1
caller cmake-toolchain "the CMake project with the installed toolchain file, booted on $board" \
	--run @D/kernel --board "$board" -- ctest --build-and-test "$kernel" @D "${generator[@]}" --build-options \
	-DCMAKE_TOOLCHAIN_FILE=/usr/lib/cmake/veskns/arm-apcs-gnu.cmake -DKERNEL_ARCH="$arch" -DRAM_BASE="$ram"
caller cmake-plain "the CMake project with a toolchain of its own and CMAKE_PREFIX_PATH=/usr, booted on $board" \
	--run @D/kernel --board "$board" -- ctest --build-and-test "$kernel" @D "${generator[@]}" --build-options \
	-DCMAKE_TOOLCHAIN_FILE=$callers/arm-linux-gnueabi.cmake -DCMAKE_PREFIX_PATH=/usr -DKERNEL_ARCH="$arch" -DRAM_BASE="$ram" -DEVERY_TARGET=ON
# The other toolchains kernels are built with, their compiler's own
# <stdint.h>, <stddef.h>, <limits.h> and <stdarg.h> included, which a host
# header folder on the include path would stop: arm-none-eabi-gcc with GNU
# ld, Clang with ld.lld, whose one warning on ARMv4 code doc/kernels.md
# names. Each is the release's own, that of its Debian package clang or lld.
for tool in arm-none-eabi-gcc:gcc-arm-none-eabi clang:clang ld.lld:lld; do
	if path=$(command -v "${tool%%:*}") && owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | sed 's/:.*//') &&
		{ [ "$owner" = "${tool#*:}" ] || dpkg-query -W -f '${Depends}' "${tool#*:}" | grep -qE "(^|, )$owner( |,|$)"; }; then
		ok "${tool%%:*} is the release's, $owner's: $("$path" --version | sed -n 1p)"
	else bad "${tool%%:*} is not that of the release's package ${tool#*:} (${path:-none}, ${owner:-no package})"; fi
done
none_eabi=(CC=arm-none-eabi-gcc CXX=arm-none-eabi-g++ LD=arm-none-eabi-ld)
clang=("CC=clang --target=arm-none-eabi" "CXX=clang++ --target=arm-none-eabi" LD=ld.lld)
lld=(--allow 'lld warning')
pkg_config=(--doc "$tree/doc/kernels.md" --lines @D/veskns.mk --block 'make lines' --block 'make pkg-config')
caller make-none-eabi-pkg-config "arm-none-eabi-gcc, doc/kernels.md's lines with pkg-config, $booted" "${pkg_config[@]}" \
	--run @D/kernel --board "$board" -- "${make_kernel[@]}" "${none_eabi[@]}"
caller make-clang-pkg-config "Clang and ld.lld, doc/kernels.md's lines with pkg-config for Clang, $booted" \
	"${pkg_config[@]}" --block 'make pkg-config clang' "${lld[@]}" --run @D/kernel --board "$board" -- \
	"${make_kernel[@]}" "${clang[@]}"
caller cmake-none-eabi "arm-none-eabi-gcc, the CMake project with its own toolchain and CMAKE_PREFIX_PATH=/usr, booted on $board" \
	--run @D/kernel --board "$board" -- ctest --build-and-test "$kernel" @D "${generator[@]}" --build-options \
	-DCMAKE_TOOLCHAIN_FILE=$callers/arm-none-eabi.cmake -DCMAKE_PREFIX_PATH=/usr -DKERNEL_ARCH="$arch" -DRAM_BASE="$ram" -DEVERY_TARGET=ON
caller cmake-clang-toolchain "Clang and ld.lld, the CMake project with the installed toolchain file, booted on $board" \
	"${lld[@]}" --run @D/kernel --board "$board" -- ctest --build-and-test "$kernel" @D "${generator[@]}" --build-options \
	-DCMAKE_TOOLCHAIN_FILE=/usr/lib/cmake/veskns/arm-apcs-gnu-clang.cmake -DKERNEL_ARCH="$arch" -DRAM_BASE="$ram"
caller host-cmake "a host CMake project, run" --run @D/consumer -- \
	ctest --build-and-test "$tree/tests/caller/host" @D "${generator[@]}"
caller host-pkg-config "a host program through pkg-config veskns, run" --run @D/consumer -- sh -c \
	"cc -std=c99 -Wall -Wextra -Werror -pedantic $tree/tests/caller/host/consumer.c -o @D/consumer \$(pkg-config --cflags --libs veskns)"
"${packager[@]}" gdb-multiarch -batch -nx -ex "directory $tree" -ex 'list veskns_strcat' $callers/make-by-hand/kernel \
	>"$tmp/gdb.log" 2>&1
if grep -q 'veskns_strcat(char \*t' "$tmp/gdb.log"; then ok "gdb finds the routine's source in a kernel linked with /usr's archive"
else bad "gdb finds no source of veskns_strcat in the kernel" "$tmp/gdb.log"; fi

# debian/tests/ by Debian's own runner against the installed packages, on
# this root itself (its null testbed), as packager, from the release
# tarball unpacked afresh: every test debian/tests/control names passes.
adt_src=/home/packager/autopkgtest/$name
echo "== autopkgtest, as packager: autopkgtest -B --user packager $name/ the packages -- null"
"${packager[@]}" mkdir -p "${adt_src%/*}" && "${packager[@]}" tar -C "${adt_src%/*}" -xzf "$tarball" || exit 1
if ! apt-get install -y --no-install-recommends autopkgtest >"$tmp/adt-apt.log" 2>&1; then
	bad "apt-get install autopkgtest" "$tmp/adt-apt.log"
else
	autopkgtest -B --user packager "$adt_src/" "$tree"/libveskns*.deb -- null >"$tmp/autopkgtest.log" 2>&1
	rc=$?
	sed -n 's/^Tests: *//p' "$adt_src/debian/tests/control" | tr -s ', ' '\n' | grep . | sort >"$tmp/adt-named"
	# autopkgtest's summary: a line NAME RESULT for each test it ran.
	sed -n '/@@@@ summary$/,$p' "$tmp/autopkgtest.log" | awk 'NF >= 2 && $2 ~ /^(PASS|FAIL|SKIP|FLAKY)$/ { print $1, $2 }' |
		sort -u >"$tmp/adt-results"
	said=$(paste -sd ',' "$tmp/adt-results" | sed 's/,/, /g')
	if [ $rc = 0 ] && [ -s "$tmp/adt-named" ] && sed 's/$/ PASS/' "$tmp/adt-named" | cmp -s - "$tmp/adt-results"; then
		ok "autopkgtest $(dpkg-query -W -f '${Version}' autopkgtest): $said"
	else bad "autopkgtest (exit $rc): ${said:-no results}, want each of $(paste -sd ' ' "$tmp/adt-named") PASS" "$tmp/autopkgtest.log"; fi
fi

echo "== apt-get purge"
# Every path the two packages held, and the library's own folders.
dpkg -L libveskns-dev libveskns-arm-apcs-gnu-dev >"$tmp/held" 2>&1 || bad "dpkg -L of the packages" "$tmp/held"
apt-get purge -y libveskns-dev libveskns-arm-apcs-gnu-dev >"$tmp/purge.log" 2>&1 || bad "apt-get purge" "$tmp/purge.log"
left=$({ grep -E 'veskns|arm-apcs-gnu' "$tmp/held"; printf '%s\n' /usr/include/veskns.h /usr/lib/arm-apcs-gnu/include \
	/usr/lib/arm-apcs-gnu /usr/lib/cmake/veskns "/usr/lib/$triplet/cmake/veskns" "/usr/lib/$triplet/libveskns.a" \
	"/usr/lib/$triplet/pkgconfig/veskns.pc" /usr/share/man/man9/veskns_strcat.9.gz; } | sort -u |
	while IFS= read -r f; do [ ! -e "$f" ] || echo "$f"; done | paste -sd ' ')
if [ "$(grep -c /usr/lib/arm-apcs-gnu/include/veskns.h "$tmp/held")" = 1 ] && [ -z "$left" ]; then
	ok "apt-get purge leaves none of the library's files, /usr/lib/arm-apcs-gnu/include among them"
else bad "apt-get purge left: ${left:-nothing, but the packages held no /usr/lib/arm-apcs-gnu/include/veskns.h}"; fi
echo "deb: $passed passed, $failed failed"
exit $((failed > 0))
