#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# What a user exports or passes, each held: every name that
# tools/build-environment.mk keeps from the builds, and the others CMake
# reads for C, C++ and assembly, each exported alone, configures both
# trees, their tests' too, as a plain make does (their caches the same,
# the build folder aside); a build with compiler launchers, CC and CXX
# naming GCC, a non-C locale and forced colour gives BUILD's archives, byte
# for byte, and installs what a plain shell installs; GNU's folders, each
# exported alone, install as each given on make's command line does.
# usage: inputs.sh SOURCE_DIR BUILD [ARM_FLAGS]
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1 built=$2 flags=${3:-}
copy_tree "$src" "$copy" || exit 1
# A cmake that configures for real and builds nothing.
mkdir -p "$tmp/bin" "$tmp/other/lib/pkgconfig" &&
	printf '#!/bin/sh\ncase " $* " in *" --build "*) exit 0 ;; esac\nexec %s "$@"\n' "$(command -v cmake)" >"$tmp/bin/cmake" &&
	chmod +x "$tmp/bin/cmake" || exit 1

# configured NAME [VAR=VALUE...]: make configure-tests with those exported,
# into $tmp/NAME; both trees' caches, the folder's name put aside, in
# $tmp/NAME.cache.
configured() {
	local name=$1 kind
	shift
	PATH=$tmp/bin:$PATH run_in "$copy" "$name.log" env "$@" make configure-tests BUILD="$tmp/$name" ARM_FLAGS="$flags" ||
		return 1
	for kind in host arm; do
		sed "s|$tmp/$name|BUILD|g" "$tmp/$name/$kind/CMakeCache.txt" | grep -v '^#'
	done >"$tmp/$name.cache"
}
configured plain || { fail "make configure-tests in a plain shell"; said plain.log "make configure-tests"; exit 1; }

# value NAME: what a shell aims wrong at each name, such that the trees
# would show it.
value() {
	case $1 in
	LDFLAGS) echo "-Wl,--defsym=veskns_from_environment=0" ;;
	*FLAGS | LDLIBS) echo "-DVESKNS_FROM_ENVIRONMENT=1" ;;
	CMAKE_BUILD_TYPE) echo Debug ;;
	CMAKE_TOOLCHAIN_FILE) echo "$src/cmake/arm-build.toolchain.cmake" ;;
	CMAKE_PREFIX_PATH | PKG_CONFIG_SYSROOT_DIR) echo "$tmp/other" ;;
	PKG_CONFIG_PATH) echo "$tmp/other/lib/pkgconfig" ;;
	CLICOLOR_FORCE) echo 1 ;;
	CMAKE_COLOR_DIAGNOSTICS) echo ON ;;
	CMAKE_GENERATOR) echo Ninja ;;
	*) echo "veskns-from-environment" ;;
	esac
}
# The names the Makefile keeps from the builds, and what else CMake reads
# at configure for C, C++ and assembly.
# at configure for C, C++ and assembly (cmake-env-variables(7)), whether
# the list names them or not.
mapfile -t names < <({ sed -n 's/^unexport //p' "$src/tools/build-environment.mk"
	printf '%s\n' CFLAGS CXXFLAGS ASMFLAGS LDFLAGS CMAKE_BUILD_TYPE CMAKE_TOOLCHAIN_FILE CMAKE_PREFIX_PATH \
		CMAKE_GENERATOR CMAKE_EXPORT_COMPILE_COMMANDS CMAKE_COLOR_DIAGNOSTICS CLICOLOR_FORCE PKG_CONFIG_PATH; } | sort -u)
n=0
for name in "${names[@]}"; do
	n=$((n + 1))
	what="make configure-tests, $name='$(value "$name")' exported"
	if ! configured env$n "$name=$(value "$name")"; then
		fail "$what: fails"; said env$n.log "$what"
	elif cmp -s "$tmp/plain.cache" "$tmp/env$n.cache"; then pass "$what: both trees configured as in a plain shell"
	else fail "$what: it reaches the trees:"$'\n'"$(diff "$tmp/plain.cache" "$tmp/env$n.cache" | head -8)"; fi
done

# A locale other than C that this machine has, Turkish first (its i and I).
locale=$(locale -a 2>/dev/null | grep -ixE 'tr_TR\.utf-?8' | head -n 1)
[ -n "$locale" ] || locale=$(locale -a 2>/dev/null | grep -vixE 'c|posix|c\.utf-?8' | head -n 1)
[ -n "$locale" ] || echo "not tried: a locale other than C, which this machine has none of (locale -a)"
# A launcher that runs what it is given, as ccache does.
printf '#!/bin/sh\necho "$*" >>%s\nexec "$@"\n' "$tmp/launched" >"$tmp/launch" && chmod +x "$tmp/launch"
hostile=(CC=gcc CXX=g++ CMAKE_C_COMPILER_LAUNCHER="$tmp/launch" CMAKE_CXX_COMPILER_LAUNCHER="$tmp/launch"
	CLICOLOR_FORCE=1 CMAKE_COLOR_DIAGNOSTICS=ON ${locale:+LC_ALL=$locale LANG=$locale})
passes "make, ${hostile[*]} exported" make.log env "${hostile[@]}" make ARM_FLAGS="$flags"
for kind in host arm; do
	if cmp -s "$built/$kind/libveskns.a" "$copy/build/$kind/libveskns.a"; then
		pass "the $kind archive is $built's, byte for byte"
	else fail "the $kind archive differs from $built/$kind/libveskns.a: ${hostile[*]} reached it"; fi
done
passes "make install, ${hostile[*]} exported" install.log env "${hostile[@]}" make install DESTDIR="$tmp/hostile"
passes "make install in a plain shell" install.log make install DESTDIR="$tmp/plain-install"
if diff -r "$tmp/plain-install" "$tmp/hostile" >"$tmp/diff.log" && [ -n "$(find "$tmp/plain-install" -type f)" ]; then
	pass "the installed tree is a plain shell's, byte for byte"
else fail "the installed tree differs from a plain shell's:"; head -5 "$tmp/diff.log"; fi

# VAR|VALUE|FILE: GNU's folder VAR exported alone installs as VAR=VALUE
# given on make's command line does, and puts FILE in VALUE.
n=0
for row in "prefix|/opt/veskns|lib/arm-apcs-gnu/libveskns.a" "libdir|/usr/local/lib64|arm-apcs-gnu/libveskns.a" \
	"includedir|/usr/local/include/veskns|veskns.h" "mandir|/usr/local/man|man9/veskns_strcat.9"; do
	IFS='|' read -r var dir file <<<"$row"
	n=$((n + 1))
	{ passes "make install, $var=$dir exported alone" gnu$n.log env "$var=$dir" make install DESTDIR="$tmp/exported$n" &&
		passes "make install $var=$dir" gnu$n.log make install DESTDIR="$tmp/given$n" "$var=$dir"; } || continue
	if [ -f "$tmp/exported$n$dir/$file" ] && diff -r "$tmp/given$n" "$tmp/exported$n" >"$tmp/diff.log"; then
		pass "$var=$dir exported alone: $file in $dir, as on make's command line"
	else
		fail "$var=$dir exported alone installs otherwise than given on make's command line:"
		[ -f "$tmp/exported$n$dir/$file" ] || echo "  no $dir/$file"
		head -5 "$tmp/diff.log"
	fi
done
exit $status
