#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The make targets that the README and make help name, and the Makefile's
# promises, each run as a user types it: from the top of the tree where
# make writes nothing there, else in a copy of it (copy_tree). Where a
# promise is about what make hands CMake or apt-get, and running them
# would cost a build or change the machine, those are stand-ins that
# record what they were given.
# usage: run.sh CASE SOURCE_DIR [ARGS...]
#   prove                 make prove
#   build BUILD ARM_FLAGS make with a packager's flags and a toolchain file
#                         exported gives BUILD's archives, byte for byte;
#                         make clean
#   jobserver             make -j3 shares its job slots without a warning
#   install MACHINE       make install: refused unbuilt, then PREFIX,
#                         GNU's prefix and folders; make uninstall
#   compiler CC|CXX other|arm
#                         CC or CXX not GCC, or GCC for ARM
#   refusals              a blank in the tree's path, BUILD, DESTDIR
#   jobs                  make's job count and CTEST_ARGS for CMake, CTest
#                         and the proof
#   no-install            a package build and NO_INSTALL install nothing
#   help                  make help, and every target the documents name
#   environment PREFIX ALONE BUILD
#                         tests under make -j3 CC=gcc CXX=g++ and a shell
#                         that exports what make, CMake and pkg-config read
#   licences              licences lints the tree's own files alone
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
case=$1 src=$2
shift 2
nproc=$(nproc)

# The README's make prove, with the job count make check was given.
prove() { cd "$src" && make ${VESKNS_JOBS:+-j"$VESKNS_JOBS"} prove; }

build() {
	local built=$1 flags=${2:-} kind
	copy_tree "$src" "$copy" || return 1
	# dpkg-buildflags' on Debian 12, a build type, and a toolchain file
	# for ARM: none reaches the archives.
	local f='-g -O2 -ffile-prefix-map=/build=. -fstack-protector-strong -Wformat -Werror=format-security'
	passes "make with a packager's flags and CMAKE_TOOLCHAIN_FILE exported" make.log env CFLAGS="$f" CXXFLAGS="$f" \
		CPPFLAGS='-Wdate-time -D_FORTIFY_SOURCE=2' LDFLAGS=-Wl,-z,relro ASFLAGS=-g ASMFLAGS=-g LDLIBS=-lm \
		CMAKE_BUILD_TYPE=Release CMAKE_TOOLCHAIN_FILE="$src/cmake/arm-build.toolchain.cmake" make ARM_FLAGS="$flags"
	for kind in host arm; do
		cmp -s "$built/$kind/libveskns.a" "$copy/build/$kind/libveskns.a" &&
			pass "the $kind archive is this build's, byte for byte" ||
			fail "the $kind archive differs from $built/$kind/libveskns.a: the environment reached it"
	done
	# QEMU_CPU reaches the ARM tree, and a make without it gives back
	# CMake's default.
	core() { cmake -N -L "$copy/build/arm" | sed -n 's/^VESKNS_QEMU_CPU:STRING=//p'; }
	local default_core
	default_core=$(core)
	run_in "$copy" core.log make QEMU_CPU=veskns-core && [ "$(core)" = veskns-core ] &&
		run_in "$copy" core.log make && [ "$(core)" = "$default_core" ] && [ -n "$default_core" ] &&
		pass "make QEMU_CPU=... reaches the ARM tree, and make without it gives back the default" ||
		{ fail "make QEMU_CPU=...: the ARM tree's core is '$(core)', after '$default_core'"; said core.log make; }
	# tests KIND: the number of tests of that tree.
	tests() { ctest --test-dir "$copy/build/$1" -N | sed -n 's/^Total Tests: //p'; }
	[ "$(tests host)" = 0 ] && [ "$(tests arm)" = 0 ] && pass "plain make builds the library alone" ||
		fail "plain make builds tests: $(tests host) in the host tree, $(tests arm) in the ARM tree"
	# A tree with its tests keeps them through make (whose builds a cmake
	# on PATH passes over here, to keep this short).
	mkdir -p "$tmp/bin" && printf '#!/bin/sh\ncase " $* " in *" --build "*) exit 0 ;; esac\nexec %s "$@"\n' \
		"$(command -v cmake)" >"$tmp/bin/cmake" && chmod +x "$tmp/bin/cmake" &&
		run_in "$copy" preset.log cmake --preset host -B build/host &&
		run_in "$copy" kept.log env PATH="$tmp/bin:$PATH" make || { fail "make in a tree with its tests"; said kept.log make; }
	grep -qx 'VESKNS_TESTS:BOOL=ON' "$copy/build/host/CMakeCache.txt" && pass "make keeps a tree's tests" ||
		fail "make dropped the host tree's tests"
	passes "make clean" clean.log make clean
	[ ! -e "$copy/build" ] && pass "make clean leaves no build folder" || fail "make clean leaves $copy/build"
}

jobserver() {
	copy_tree "$src" "$copy" || return 1
	passes "make -j3" make.log make -j3
	if grep -qi 'jobserver' "$tmp/make.log"; then
		fail "make -j3 warns of its job server: the builds do not share its slots"; said make.log "make -j3"
	else pass "make -j3: no job server warning"; fi
	[ -f "$copy/build/host/libveskns.a" ] && [ -f "$copy/build/arm/libveskns.a" ] && pass "both archives built" ||
		fail "make -j3 left an archive unbuilt"
}

# installed WHAT STAGE LIB INCLUDE MAN: STAGE holds each machine's files
# in LIB, the header in INCLUDE, the manual in MAN, and the archive built;
# the host's pkg-config file names the header's folder.
installed() {
	local what=$1 stage=$2 lib=$3 include=$4 man=$5 cflags dir
	if [ -f "$stage/$include/veskns.h" ] && [ -f "$stage/$man/man9/veskns_strcat.9" ] &&
		cmp -s "$copy/build/arm/libveskns.a" "$stage/$lib/arm-apcs-gnu/libveskns.a"; then
		pass "$what: the archive as built in $lib, the header in $include, the manual in $man"
	else fail "$what: want $lib, $include and $man, got:"$'\n'"$(cd "$stage" && find . -type f | sort)"; fi
	cflags=$(PKG_CONFIG_LIBDIR=$stage/$lib/$machine/pkgconfig pkg-config --cflags veskns)
	dir=${cflags%% *}
	[ "${dir:0:2}" = -I ] && [ -f "${dir#-I}/veskns.h" ] && pass "$what: pkg-config names the header's folder" ||
		fail "$what: pkg-config --cflags gives '$cflags', which holds no veskns.h"
}

install() {
	machine=$1
	local row n=0 env args lib include man
	copy_tree "$src" "$copy" || return 1
	refused "make install unbuilt" unbuilt.log "run make" -- make install DESTDIR="$tmp/stage"
	[ ! -e "$copy/build" ] && [ ! -e "$tmp/stage" ] && pass "make install unbuilt: nothing built or installed" ||
		fail "make install unbuilt made: $(find "$copy/build" "$tmp/stage" 2>/dev/null | head)"
	passes make make.log make
	# ENVIRONMENT|ARGS|LIB|INCLUDE|MAN: make install ARGS, with the shell's
	# ENVIRONMENT, puts each in that folder; make uninstall then empties it.
	# The GNU name given on make's command line wins; given in the shell,
	# it gives way to PREFIX on the command line.
	for row in "|prefix=/usr|usr/lib|usr/include|usr/share/man" \
		"|prefix=/usr PREFIX=/opt/k|usr/lib|usr/include|usr/share/man" \
		"prefix=/e|PREFIX=/opt/k|opt/k/lib|opt/k/include|opt/k/share/man" \
		"|prefix=/usr libdir=/usr/lib64 includedir=/usr/include/veskns mandir=/usr/man|usr/lib64|usr/include/veskns|usr/man"
	do
		IFS='|' read -r env args lib include man <<<"$row"
		n=$((n + 1))
		# shellcheck disable=SC2086 # the row's words
		passes "make install $args${env:+ ($env exported)}" install$n.log env $env make install DESTDIR="$tmp/stage$n" $args &&
			installed "make install $args" "$tmp/stage$n" "$lib" "$include" "$man"
		# shellcheck disable=SC2086
		passes "make uninstall $args" uninstall$n.log env $env make uninstall DESTDIR="$tmp/stage$n" $args
		[ -z "$(find "$tmp/stage$n" -type f)" ] && pass "make uninstall $args leaves no file" ||
			fail "make uninstall $args leaves $(cd "$tmp/stage$n" && find . -type f | head -3)"
	done
	# A folder make install cannot honour is refused, naming it.
	for row in "libdir|/opt/lib" "libdir|/usr/lib/$machine" "includedir|/include" "mandir|/opt/man"; do
		IFS='|' read -r args lib <<<"$row"
		refused "make install prefix=/usr $args=$lib" refused.log "$args" "$lib" -- \
			make install DESTDIR="$tmp/refused" prefix=/usr "$args=$lib"
	done
	[ ! -e "$tmp/refused" ] || fail "a refused make install installed $(find "$tmp/refused" -type f | head -3)"
}

# compiler VAR other|arm: VAR (CC or CXX) naming a compiler that is not GCC,
# or GCC for ARM, is refused before anything is built, by make and by a
# configure of the host preset, as an editor runs it (CMake's message,
# which it wraps); for CC naming another compiler, both then pass once CC
# and CXX are unset.
compiler() {
	local var=$1 kind=$2 value none=$tmp/unbuilt
	case $kind in
	other)
		value=$tmp/bin/other-cc
		mkdir -p "$tmp/bin" && printf '#!/bin/sh\necho "other-cc 1.0, not a GNU compiler"\n' >"$value" &&
			chmod +x "$value" ;;
	arm) value=arm-linux-gnueabi-gcc && [ "$var" = CXX ] && value=arm-linux-gnueabi-g++ ;;
	esac
	copy_tree "$src" "$copy" || return 1
	refused "make $var=$value" cc.log "$var" "$value" -- make "$var=$value" BUILD="$none"
	refused "make, $var=$value exported" cc.log "$var" "$value" -- env "$var=$value" make BUILD="$none"
	refused "make, $var=$value exported, colour forced" cc.log "$var" "$value" -- \
		env "$var=$value" CLICOLOR_FORCE=1 CMAKE_COLOR_DIAGNOSTICS=ON make BUILD="$none"
	grep -q $'\e' "$tmp/cc.log" && fail "make, colour forced: its refusal holds escape codes"
	if run_in "$copy" preset.log env "$var=$value" cmake --preset host -B "$tmp/preset"; then
		fail "cmake --preset host, $var=$value exported: not refused"; said preset.log "cmake --preset host"
	elif grep -qF "$var='$value'" "$tmp/preset.log"; then pass "cmake --preset host, $var=$value exported: refused"
	else fail "cmake --preset host, $var=$value exported: refused, not naming it"; said preset.log "cmake --preset host"; fi
	[ ! -e "$none/host/libveskns.a" ] && [ ! -e "$none/arm" ] && pass "a refused compiler: nothing built" ||
		fail "a refused compiler: $(ls "$none" "$none/host")"
	if [ "$var $kind" = "CC other" ]; then
		passes "make once CC and CXX are unset" none.log make BUILD="$none"
		passes "cmake --preset host once CC and CXX are unset" preset.log cmake --preset host -B "$tmp/preset"
	fi
}

# Make's refusals of folders, in one line, and what passes beside them.
refusals() {
	local blank="$tmp/with blank"
	copy_tree "$src" "$copy" || return 1
	passes "make in a folder without a blank" make.log make
	passes "make CC=gcc CXX=g++" gcc.log make CC=gcc CXX=g++
	refused "make BUILD='$blank'" build.log BUILD "$blank" -- make BUILD="$blank"
	refused "make TREES=x86" trees.log "TREES 'x86'" host arm -- make TREES=x86
	refused "make TREES=" trees.log "TREES ''" host arm -- make TREES=
	[ ! -e "$blank" ] || fail "make BUILD='$blank' made it"
	passes "make BUILD=$copy/build" build.log make BUILD="$copy/build"
	refused "make install DESTDIR='$blank'" destdir.log DESTDIR "$blank" -- make install DESTDIR="$blank"
	[ ! -e "$blank" ] || fail "make install DESTDIR='$blank' installed into it"
	refused "make install mandir='$blank'" mandir.log mandir "$blank" -- make install DESTDIR="$tmp/stage" mandir="$blank"
	passes "make install DESTDIR=$tmp/stage" destdir.log make install DESTDIR="$tmp/stage"
	mkdir -p "$blank" && copy_tree "$src" "$blank/veskns" || return 1
	at=$blank/veskns refused "make in '$blank/veskns'" tree.log "$blank/veskns" -- make
	[ ! -e "$blank/veskns/build" ] || fail "make in '$blank/veskns' built there"
}

# make's job count and CTEST_ARGS as CMake, CTest and the proof get them:
# cmake builds nothing here (it records what --build was given) and
# configures each tree once, for real; ctest lists the tests (-N), and
# without -N records what it was given and runs none.
jobs() {
	local cmake ctest
	cmake=$(command -v cmake) ctest=$(command -v ctest)
	mkdir -p "$tmp/bin" && mkfifo "$tmp/slots" || return 1
	cat >"$tmp/bin/cmake" <<-EOF
		#!/bin/sh
		case " \$* " in *" --build "*) echo "cmake \$*" >>"$tmp/calls"; echo "cmake makeflags: \$MAKEFLAGS" >>"$tmp/calls"; exit 0 ;; esac
		for arg; do [ "\$prev" = -B ] && [ -f "\$arg/CMakeCache.txt" ] && exit 0; prev=\$arg; done
		exec "$cmake" "\$@"
	EOF
	cat >"$tmp/bin/ctest" <<-EOF
		#!/bin/sh
		echo "ctest VESKNS_JOBS=\${VESKNS_JOBS-unset} \$*" >>"$tmp/calls"
		env | grep -E '^(BUILD|ARM_FLAGS|QEMU_CPU|JOBS|CTEST_ARGS)=' | sed 's/^/ctest environment: /' >>"$tmp/calls"
		case " \$* " in *" -N "*) exec "$ctest" "\$@" ;; esac
	EOF
	chmod +x "$tmp/bin/cmake" "$tmp/bin/ctest"
	copy_tree "$src" "$copy" || return 1
	# BUILD_J|N|PROOF|CTEST_ARGS|MAKE ARGS (split on ';'): make check ARGS
	# CTEST_ARGS=... gives cmake --build BUILD_J (nothing: make's job
	# server), ctest and the tests N jobs and CTEST_ARGS, but not its own
	# variables in their environment, and says the proof is left out (out)
	# or not (in).
	local row build_j want proof ctest_args args line
	# The first configures the trees, with what would have them find
	# another prefix's or sysroot's packages exported.
	jobs_row "make check CTEST_ARGS=-N, a sysroot and other prefixes exported" "-j $nproc" "$nproc" in -N \
		env PKG_CONFIG_SYSROOT_DIR="$tmp/sysroot" PKG_CONFIG_PATH="$tmp/sysroot/lib/pkgconfig" \
		CMAKE_PREFIX_PATH="$tmp/sysroot" make check CTEST_ARGS=-N
	for row in "-j 1|1|out|-N -E proof|-j1" "|3|in|-N|-j3" "-j $nproc|$nproc|in|-N|" "-j $nproc|$nproc|in|-N|-j" \
		"-j 2|2|in|-N|JOBS=2;BUILD=build;ARM_FLAGS=;QEMU_CPU=arm926" "-j $nproc|$nproc|out|-N -R archive|"
	do
		IFS='|' read -r build_j want proof ctest_args args <<<"$row"
		IFS=';' read -ra args <<<"$args"
		jobs_row "make ${args[*]:+${args[*]} }check CTEST_ARGS='$ctest_args'" "$build_j" "$want" "$proof" "$ctest_args" \
			make "${args[@]}" check CTEST_ARGS="$ctest_args"
	done
	jobs_row "make check CTEST_ARGS=-N, JOBS=7 exported" "-j $nproc" "$nproc" in -N env JOBS=7 make check CTEST_ARGS=-N
	# Under another program's job server, which names no count.
	exec 3<>"$tmp/slots" 4<>"$tmp/slots"
	jobs_row "make check CTEST_ARGS=-N under a job server without a count" "" 1 in -N \
		env MAKEFLAGS=--jobserver-auth=3,4 make check CTEST_ARGS=-N
	exec 3>&- 4>&-
	for row in "-j1|1" "-j4|4" "|$nproc"; do
		IFS='|' read -r args want <<<"$row"
		line="VESKNS_JOBS=$want tests/proof/prove.sh $copy"
		# shellcheck disable=SC2086 # none or one word
		run_in "$copy" prove.log make -n $args prove && grep -qxF "$line" "$tmp/prove.log" &&
			pass "make ${args:+$args }prove: the proof gets $want jobs" ||
			{ fail "make ${args:+$args }prove, want: $line"; said prove.log "make -n $args prove"; }
	done
}
# jobs_row WHAT BUILD_J N out|in CTEST_ARGS COMMAND...
jobs_row() {
	local what=$1 build_j=$2 want=$3 proof=$4 ctest_args=$5 tree calls
	shift 5
	: >"$tmp/calls"
	PATH=$tmp/bin:$PATH run_in "$copy" jobs.log "$@" || { fail "$what fails"; said jobs.log "$what"; return; }
	calls=$(sed -nE "s|^cmake --build build/(host\|arm) ?||p" "$tmp/calls" | sort -u)
	[ "$calls" = "$build_j" ] && pass "$what: cmake --build gets '$build_j'" ||
		fail "$what: cmake --build gets '$calls', want '$build_j'"
	for tree in host arm; do
		grep -qxF -- "ctest VESKNS_JOBS=$want --test-dir build/$tree --output-on-failure --output-junit junit.xml -j $want $ctest_args" \
			"$tmp/calls" && pass "$what: the $tree tree's ctest and tests get $want jobs and CTEST_ARGS" ||
			{ fail "$what: the $tree tree's ctest, want $want jobs and $ctest_args:"; cat "$tmp/calls"; }
	done
	grep -q '^ctest environment: ' "$tmp/calls" && fail "$what: ctest gets make's own variables: $(sed -n 's/^ctest environment: //p' "$tmp/calls" | sort -u | tr '\n' ' ')"
	# ... nor do the makes of CMake's trees, through MAKEFLAGS.
	grep -E '^cmake makeflags: (.* )?(BUILD|ARM_FLAGS|QEMU_CPU|JOBS|CTEST_ARGS)=' "$tmp/calls" | grep -q . &&
		fail "$what: cmake --build's makes get make's own variables: $(sed -n 's/^cmake makeflags: //p' "$tmp/calls" | sort -u)"
	if grep -q 'leaves out the proof' "$tmp/jobs.log"; then
		[ "$proof" = out ] && pass "$what: says the proof is left out" || fail "$what: says the proof is left out"
	else
		[ "$proof" = in ] && pass "$what: keeps the proof" || fail "$what: leaves out the proof without a word"
	fi
}

no_install() {
	local row uid env args want
	# make and what it runs before CMake, of Debian's essential packages:
	# a shell, mkdir and flock (util-linux), with which it takes the build
	# folder (tools/hold.sh), and dpkg, which names the machine.
	mkdir -p "$tmp/bin" && ln -s "$(command -v make)" "$(command -v sh)" "$(command -v mkdir)" "$(command -v flock)" \
		"$(command -v dpkg)" "$tmp/bin/" || return 1
	printf '#!/bin/sh\necho "${STUB_UID:?}"\n' >"$tmp/bin/id"
	printf '#!/bin/sh\necho "apt-get $*" >>"%s"\n' "$tmp/apt" >"$tmp/bin/apt-get"
	chmod +x "$tmp/bin/id" "$tmp/bin/apt-get"
	copy_tree "$src" "$copy" || return 1
	# Found on this PATH: make itself, not cmake, g++ or the cross g++.
	local packages both="cmake g++ g++-arm-linux-gnueabi"
	# UID|ENVIRONMENT|ARGS|installs or named[|PACKAGES]: make, by that user
	# with the shell's ENVIRONMENT, installs the PACKAGES (both trees'
	# unless given), or names them and fails. The host tree alone, as the
	# host package's build makes it, needs no ARM compiler; the ARM tree
	# alone does.
	# A 32-bit ARM machine's own g++ builds the ARM archive: Debian has no
	# cross g++ for arm-linux-gnueabi there.
	case "$(dpkg --print-architecture)" in armel | armhf) both="cmake g++" ;; esac
	for row in "0|||installs" "0|DEB_BUILD_ARCH=amd64||named" "0|DEB_RULES_REQUIRES_ROOT=no||named" \
		"0||NO_INSTALL=1|named" "0|NO_INSTALL=1||named" "1000|||named" \
		"0|DEB_BUILD_ARCH=i386|TREES=host|named|cmake g++" "0||TREES=host|installs|cmake g++" \
		"0|DEB_BUILD_ARCH=amd64|TREES=arm|named" "1000||TREES=arm|named"; do
		IFS='|' read -r uid env args want packages <<<"$row"
		packages=${packages:-$both}
		rm -f "$tmp/apt"
		# shellcheck disable=SC2086 # the row's words
		run_in "$copy" need.log env -i PATH="$tmp/bin" STUB_UID="$uid" $env make $args
		local what="make${args:+ $args}${env:+ ($env)} as uid $uid"
		if [ "$want" = installs ]; then
			grep -qx "installing from Debian: $packages" "$tmp/need.log" &&
				grep -q "^apt-get install .* $packages$" "$tmp/apt" 2>/dev/null &&
				pass "$what: installs $packages" || { fail "$what: does not install $packages"; said need.log "$what"; }
		elif [ -e "$tmp/apt" ]; then fail "$what: ran $(cat "$tmp/apt")"
		elif grep -qx "missing Debian packages: $packages" "$tmp/need.log" &&
			! grep -q '^installing' "$tmp/need.log"; then pass "$what: names $packages, installs nothing"
		else fail "$what: does not name $packages"; said need.log "$what"; fi
		# What a script that would fetch tools is told, in one line: no in
		# a package build or with NO_INSTALL, for any user.
		# shellcheck disable=SC2086
		# A package build's variables and NO_INSTALL stop it; TREES does not.
		local stops
		stops=$(grep -oE '(DEB_[A-Z_]+|NO_INSTALL)=' <<<"$env $args" || :)
		if env -i PATH=/usr/bin:/bin $env $args sh "$copy/cmake/need-debian.sh" may-fetch >"$tmp/may.log"; then
			[ -z "$stops" ] && [ ! -s "$tmp/may.log" ] && pass "$what: may-fetch allows it" ||
				fail "$what: may-fetch allows it"
		else
			[ -n "$stops" ] && [ "$(wc -l <"$tmp/may.log")" = 1 ] && pass "$what: may-fetch says no, in one line" ||
				fail "$what: may-fetch says: $(cat "$tmp/may.log")"
		fi
	done
	# In a package build, make check needs what Build-Depends gives under
	# the build's profiles: the proof's tools only under pkg.veskns.proof,
	# the tests' not under nocheck. PROFILES|NAMED|NOT NAMED
	local named unnamed profiles p
	for row in "|qemu-user|frama-c-base" "pkg.veskns.proof|qemu-user frama-c-base|" \
		"pkg.veskns.proof nocheck||qemu-user frama-c-base" "nocheck||qemu-user frama-c-base" \
		"pkg.veskns.proofs|qemu-user|frama-c-base"; do
		IFS='|' read -r profiles named unnamed <<<"$row"
		env -i PATH="$tmp/bin" STUB_UID=0 DEB_BUILD_ARCH=amd64 DEB_BUILD_PROFILES="$profiles" \
			sh "$copy/cmake/need-debian.sh" check >"$tmp/need.log" 2>&1
		local missing
		missing=" $(sed -n 's/^missing Debian packages: //p' "$tmp/need.log") " status_row=0
		for p in cmake $named; do case $missing in *" $p "*) ;; *) status_row=1 ;; esac; done
		for p in $unnamed; do case $missing in *" $p "*) status_row=1 ;; esac; done
		[ $status_row = 0 ] && [ ! -e "$tmp/apt" ] &&
			pass "make check in a package build with profiles '${profiles:-none}' names ${named:-no test tool}${unnamed:+, not $unnamed}" ||
			{ fail "make check in a package build with profiles '${profiles:-none}' names:${missing}"; said need.log "need-debian.sh check"; }
	done
}

help() {
	local target targets
	run_in "$src" help.log make help && [ -s "$tmp/help.log" ] && pass "make help" ||
		{ fail "make help fails"; said help.log "make help"; }
	# What make help, the README and tests/README.md name as make TARGET:
	# each a target of the Makefile with a recipe (in make's own database).
	targets=$({
		sed -nE 's/^make ([a-z][a-z-]*).*/\1/p' "$tmp/help.log"
		for doc in "$src/README.md" "$src/tests/README.md"; do
			grep -oE '`make [a-z][a-z-]*' "$doc" | sed 's/^`make //'
			sed -nE 's/^make ([a-z][a-z-]*).*/\1/p' "$doc"
		done
	} | sort -u)
	make -C "$src" -pRrq : 2>/dev/null | awk '/^[a-z][a-z-]*:/ { t = $1; sub(/:.*/, "", t) }
		/^#  recipe to execute/ && t != "" { print t } /^$/ { t = "" }' | sort -u >"$tmp/targets"
	for target in $targets; do
		grep -qxF "$target" "$tmp/targets" && pass "make $target, as the documents name it, is a target" ||
			fail "make $target, which the documents or make help name, is no target of the Makefile"
	done
	[ -n "$targets" ] || fail "no make target found in make help or the documents"
	# make clean-cache removes the proof's fetched tools, the user's
	# cache of the library alone.
	mkdir -p "$tmp/cache/veskns/proof-tools-bookworm/root" "$tmp/cache/other"
	if run_in "$src" clean-cache.log env XDG_CACHE_HOME="$tmp/cache" make clean-cache &&
		[ ! -e "$tmp/cache/veskns" ] && [ -d "$tmp/cache/other" ]; then
		pass "make clean-cache removes the library's cache and nothing beside it"
	else fail "make clean-cache"; said clean-cache.log "make clean-cache"; fi
}

# The tests' own scripts, run under make -j3 CC=gcc CXX=g++ (what make
# hands its recipes, with MAKEFLAGS naming CC and CXX) by a shell that
# exports, aimed wrong, what make, CMake and pkg-config read: a kernel's
# Makefile on doc/kernels.md's pkg-config lines (under POSIXLY_CORRECT, as
# the page's order must allow), the host CMake caller, and make install
# and uninstall (check-uninstall.sh). Nothing lands in that DESTDIR, and
# a test's environment (lib.sh's) keeps none of those variables.
environment() {
	local prefix=$1 alone=$2 build=$3 lib=$src/tests/lib install=$src/tests/install hostile=$tmp/hostile pc
	# The host's pkg-config folder in PREFIX, which both trees installed.
	for pc in "$prefix"/lib/*/pkgconfig; do [[ $pc == */arm-apcs-gnu/* ]] || break; done
	# The kernel's Makefile builds with arm-linux-gnueabi-gcc, which the
	# test's configure may have found none of (ARM_LINUX_GCC empty).
	local kernel="> README=$src/README.md $lib/caller.sh --clean $tmp/kernel --doc $src/doc/kernels.md \
  --lines $tmp/kernel/veskns.mk --block \"make lines\" --block \"make pkg-config\" --configured -- env POSIXLY_CORRECT=1 \
  make -s -C $tmp/kernel -f $src/tests/caller/kernel/Makefile VESKNS_LINES=veskns.mk VESKNS=$prefix"
	if [ -n "${ARM_LINUX_GCC+set}" ] && [ -z "$ARM_LINUX_GCC" ]; then
		echo "not run: the kernel's Makefile under the hostile shell: this machine has no arm-linux-gnueabi-gcc"
		kernel=
	fi
	cat >"$tmp/probe.mk" <<EOF
.RECIPEPREFIX := >
all:
$kernel
> README=$src/README.md $lib/caller.sh --clean $tmp/cmake --configured -- \
  cmake --fresh -S $src/tests/caller/host -B $tmp/cmake -DCMAKE_PREFIX_PATH=$prefix
> $install/check-uninstall.sh $src $build
> bash -c '. $lib/lib.sh && env' >$tmp/env
EOF
	if env DESTDIR="$hostile" PREFIX=/hostile prefix=/hostile libdir=/hostile/lib includedir=/hostile/include \
		mandir=/hostile/man CMAKE_INSTALL_PREFIX="$hostile" CMAKE_PREFIX_PATH="$alone" veskns_ROOT="$alone" \
		VESKNS_ROOT="$alone" VESKNS_BUILD=armv5te-interwork CMAKE_TOOLCHAIN_FILE="$src/cmake/arm-build.toolchain.cmake" \
		PKG_CONFIG_PATH="$pc" PKG_CONFIG_SYSROOT_DIR="$hostile" POSIXLY_CORRECT=1 MAKEFLAGS=-k \
		CLICOLOR_FORCE=1 CMAKE_COLOR_DIAGNOSTICS=ON CMAKE_GENERATOR=Ninja \
		make -s -f "$tmp/probe.mk" -j3 CC=gcc CXX=g++ >"$tmp/probe.log" 2>&1
	then cat "$tmp/probe.log"; pass "the tests pass under make -j3 CC=gcc CXX=g++ and a hostile shell"
	else fail "a test fails under make -j3 CC=gcc CXX=g++ and a hostile shell:"; sed 's/^/  | /' "$tmp/probe.log"; fi
	[ ! -e "$hostile" ] && pass "nothing lands in the shell's DESTDIR" || fail "files land in the shell's DESTDIR: $(find "$hostile" | head -3)"
	# And a test's own environment holds none of them.
	local var
	for var in MAKEFLAGS DESTDIR PREFIX prefix libdir includedir mandir CMAKE_INSTALL_PREFIX CMAKE_PREFIX_PATH \
		CMAKE_TOOLCHAIN_FILE veskns_ROOT VESKNS_ROOT VESKNS_BUILD PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR POSIXLY_CORRECT \
		CLICOLOR_FORCE CMAKE_COLOR_DIAGNOSTICS CMAKE_GENERATOR; do
		grep -q "^$var=" "$tmp/env" && fail "a test's environment keeps the shell's $var"
	done
	[ $status = 0 ] && pass "a test's environment keeps none of what the shell exported"
}

licences() {
	local check=$src/tests/docs/check-licences.sh
	copy_tree "$src" "$copy" || return 1
	# licences TREE pass|fail WHAT
	licensed() {
		if "$check" "$1" >"$tmp/lint.log" 2>&1; then [ "$2" = pass ] && pass "$3" || { fail "$3: passes"; cat "$tmp/lint.log"; }
		else [ "$2" = fail ] && pass "$3" || { fail "$3: fails"; cat "$tmp/lint.log"; }; fi
	}
	# What a package build, quilt, a build, make dist and make deb put beside
	# the tree's files; in a clone also a merge's leftover, which git does
	# not track.
	beside() {
		mkdir -p "$copy/debian" "$copy/.pc/fix" "$copy/build" && echo 'dh $@' >"$copy/debian/rules" &&
			echo packed >"$copy/veskns-0.tar.gz" && echo packaged >"$copy/libveskns-dev_0_all.deb" &&
			echo patched >"$copy/.pc/fix/README.md" && echo built >"$copy/build/log" &&
			printf 'Signature: 8a477f597d28d172789f06886806bc55\n' >"$copy/build/CACHEDIR.TAG" &&
			{ [ ! -e "$copy/.git" ] || echo merged >"$copy/README.md.orig"; }
	}
	beside
	licensed "$copy" pass "a tarball's files beside debian/, .pc/, a build folder and make's outputs: linted alone"
	echo 'no licence' >"$copy/doc/notes.txt"
	licensed "$copy" fail "a tarball's own file without a licence fails"
	command -v git >/dev/null || { echo "not run: git is not installed, so a clone's files are not tried"; return; }
	rm -r "$copy/doc/notes.txt" "$copy/debian" "$copy/.pc" "$copy/build" "$copy/veskns-0.tar.gz" "$copy/libveskns-dev_0_all.deb"
	git -C "$copy" init -q && git -C "$copy" add -A || return 1
	beside
	licensed "$copy" pass "a clone's files beside debian/, .pc/, a build folder and an untracked file: linted alone"
	echo 'no licence' >"$copy/doc/notes.txt" && git -C "$copy" add doc/notes.txt
	licensed "$copy" fail "a clone's own file without a licence fails"
}

case $case in
prove) prove || status=1 ;;
no-install) no_install "$@" ;;
build | jobserver | install | compiler | refusals | jobs | help | environment | licences) $case "$@" ;;
*) echo "run.sh: no case $case"; exit 2 ;;
esac
exit $status
