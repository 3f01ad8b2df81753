#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make's job count and CTEST_ARGS as CMake, CTest and the proof get them:
# cmake builds nothing here (it records what --build was given) and
# configures each tree once, for real; ctest lists the tests (-N), and
# without -N records what it was given and runs none.
# usage: jobs.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1
nproc=$(nproc)
# make's own variables, which neither ctest nor CMake's makes may get.
own=$(make_list VESKNS_MAKE_OWN | paste -sd '|')
# jobs_row WHAT BUILD_J N out|in CTEST_ARGS COMMAND...
jobs_row() {
	local what=$1 build_j=$2 want=$3 proof=$4 ctest_args=$5 tree calls
	shift 5
	: >"$tmp/calls"
	PATH=$tmp/bin:$PATH run_in "$copy" jobs.log "$@" || { fail "$what fails"; said jobs.log "$what"; return; }
	calls=$(sed -nE "s|^cmake --build build/(host\|arm) ?||p" "$tmp/calls" | sort -u)
	if [ "$calls" = "$build_j" ]; then pass "$what: cmake --build gets '$build_j'"
	else fail "$what: cmake --build gets '$calls', want '$build_j'"; fi
	for tree in host arm; do
		if grep -qxF -- "ctest VESKNS_JOBS=$want --test-dir build/$tree --output-on-failure --output-junit junit.xml -j $want $ctest_args" \
			"$tmp/calls"; then pass "$what: the $tree tree's ctest and tests get $want jobs and CTEST_ARGS"
		else fail "$what: the $tree tree's ctest, want $want jobs and $ctest_args:"; cat "$tmp/calls"; fi
	done
	grep -q '^ctest environment: ' "$tmp/calls" && fail "$what: ctest gets make's own variables: $(sed -n 's/^ctest environment: //p' "$tmp/calls" | sort -u | tr '\n' ' ')"
	# ... nor do the makes of CMake's trees, through MAKEFLAGS.
	grep -E "^cmake makeflags: (.* )?($own)=" "$tmp/calls" | grep -q . &&
		fail "$what: cmake --build's makes get make's own variables: $(sed -n 's/^cmake makeflags: //p' "$tmp/calls" | sort -u)"
	if grep -q 'leaves out the proof' "$tmp/jobs.log"; then
		if [ "$proof" = out ]; then pass "$what: says the proof is left out"; else fail "$what: says the proof is left out"; fi
	else
		if [ "$proof" = in ]; then pass "$what: keeps the proof"; else fail "$what: leaves out the proof without a word"; fi
	fi
}

cmake=$(command -v cmake) ctest=$(command -v ctest)
mkdir -p "$tmp/bin" && mkfifo "$tmp/slots" || exit 1
cat >"$tmp/bin/cmake" <<-EOF
	#!/bin/sh
	case " \$* " in *" --build "*) echo "cmake \$*" >>"$tmp/calls"; echo "cmake makeflags: \$MAKEFLAGS" >>"$tmp/calls"; exit 0 ;; esac
	for arg; do [ "\$prev" = -B ] && [ -f "\$arg/CMakeCache.txt" ] && exit 0; prev=\$arg; done
	exec "$cmake" "\$@"
EOF
cat >"$tmp/bin/ctest" <<-EOF
	#!/bin/sh
	echo "ctest VESKNS_JOBS=\${VESKNS_JOBS-unset} \$*" >>"$tmp/calls"
	env | grep -E '^($own)=' | sed 's/^/ctest environment: /' >>"$tmp/calls"
	case " \$* " in *" -N "*) exec "$ctest" "\$@" ;; esac
EOF
chmod +x "$tmp/bin/cmake" "$tmp/bin/ctest"
copy_tree "$src" "$copy" || exit 1
# BUILD_J|N|PROOF|CTEST_ARGS|MAKE ARGS (split on ';'): make check ARGS
# CTEST_ARGS=... gives cmake --build BUILD_J (nothing: make's job
# server), ctest and the tests N jobs and CTEST_ARGS, but not its own
# variables in their environment, and says the proof is left out (out)
# or not (in).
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
	if run_in "$copy" prove.log make -n $args prove && grep -qxF "$line" "$tmp/prove.log"; then
		pass "make ${args:+$args }prove: the proof gets $want jobs"
	else fail "make ${args:+$args }prove, want: $line"; said prove.log "make -n $args prove"; fi
done
exit $status
