# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
#
# Sourced by prove.sh: puts on PATH a Frama-C that runs with the Why3 it
# was built for, with Z3 and CVC4. The system's, where it works; else
# Debian 12's packages of the four, fetched through apt from the machine's
# own Debian sources (renamed bookworm, whatever name they give this
# release: tests/lib/release-sources.sh) and unpacked, unprivileged,
# into one cache folder of the user's, shared by every build folder.
# proof_tools SOURCE_DIR: 0 with the tools set up and $proof_from saying
# which; else 1 with the one line to act on in $proof_why, 3 when this is
# a package build, which fetches nothing.
# shellcheck shell=bash

# Frama-C 25 with the Why3 1.5 it loads, and what they need that a Debian
# 13 machine lacks. Everything else they load, the C library among it, is
# the machine's own.
proof_packages="frama-c-base why3 libwhy3-ocaml-dev z3 cvc4 libcvc4-7 libcvc4parser7 libcln6
	libantlr3c-3.4-0 ocaml-base libfindlib-ocaml libzarith-ocaml libyojson-ocaml
	libocamlgraph-ocaml-dev libppx-deriving-ocaml libresult-ocaml libppx-import-ocaml
	libmenhir-ocaml-dev libnum-ocaml libnum-ocaml-dev libzip-ocaml libzip-ocaml-dev libgmp10 libreadline8"
proof_cache=${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/veskns/proof-tools-bookworm

# proof_works: the frama-c on PATH loads WP, and the Why3 it loads finds
# Z3 and CVC4 (in $WHY3CONFIG, which `why3 config detect` writes for the
# system's tools).
proof_works() {
	command -v frama-c >/dev/null || return 1
	if [ "${1:-}" = detect ]; then
		# shellcheck disable=SC2154 # lib.sh's scratch folder: prove.sh sources it first
		command -v why3 >/dev/null && why3 config detect >"$tmp/detect.log" 2>&1 || return 1
	fi
	grep -q '^name = "Z3"' "$WHY3CONFIG" && grep -q '^name = "CVC4"' "$WHY3CONFIG" || return 1
	(cd "$tmp" && frama-c -wp-detect) >"$tmp/wp-detect.log" 2>&1 &&
		grep -qE '^\[wp\] Prover +Z3 [0-9]' "$tmp/wp-detect.log" && grep -qE '^\[wp\] Prover +CVC4 [0-9]' "$tmp/wp-detect.log"
}

# proof_use_cache: the cached tools on PATH, their libraries and data found
# where they were unpacked. Debian's why3 command looks for its own parts
# where it was built to be, so the configuration it would detect is
# written here: each prover's path and version; Why3 adds the rest.
proof_use_cache() {
	local r=$proof_cache/root
	export PATH=$r/usr/bin:$PATH
	export LD_LIBRARY_PATH=$r/usr/lib/x86_64-linux-gnu:$r/lib/x86_64-linux-gnu${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
	export OCAMLPATH=$r/usr/lib/ocaml OCAMLLIB=$r/usr/lib/ocaml OCAMLFIND_CONF=$proof_cache/findlib.conf
	export FRAMAC_SHARE=$r/usr/share/frama-c FRAMAC_LIB=$r/usr/lib/frama-c FRAMAC_PLUGIN=$r/usr/lib/frama-c/plugins
	export WHY3DATA=$r/usr/share/why3 WHY3LIB=$r/usr/lib/ocaml/why3
	printf '[main]\ndatadir = "%s"\nlibdir = "%s"\nmagic = 14\n' "$WHY3DATA" "$WHY3LIB" >"$WHY3CONFIG"
	printf '\n[partial_prover]\nname = "CVC4"\npath = "%s"\nversion = "%s"\n' "$r/usr/bin/cvc4" \
		"$(cvc4 --version | sed -n 's/^This is CVC4 version \([^ ]*\).*/\1/p')" >>"$WHY3CONFIG"
	printf '\n[partial_prover]\nname = "Z3"\npath = "%s"\nversion = "%s"\n' "$r/usr/bin/z3" \
		"$(z3 --version | sed -n 's/^Z3 version \([^ ]*\).*/\1/p')" >>"$WHY3CONFIG"
}

# proof_fetch: Debian 12's packages into the cache, once; fetched is the
# seconds it took (0 when the cache held them).
proof_fetch() {
	local start=$SECONDS a=$proof_cache/apt
	fetched=0
	[ "$(cat "$proof_cache/ready" 2>/dev/null)" = "$proof_packages" ] && return 0
	{ command -v apt-get >/dev/null && command -v dpkg-deb >/dev/null; } ||
		{ proof_why="no Frama-C 25 with Why3 1.5, and no apt-get to fetch Debian 12's: install frama-c-base, why3, z3 and cvc4 of one release"; return 1; }
	rm -rf "$proof_cache" && mkdir -p "$a/state/lists/partial" "$a/cache/archives/partial" "$a/debs" || return 1
	: >"$a/status"
	"$(dirname "${BASH_SOURCE[0]}")/../lib/release-sources.sh" bookworm "$a/sources" >/dev/null 2>"$a/sources.log" ||
		{ proof_why="$(cat "$a/sources.log") to fetch Frama-C 25 from"; return 1; }
	local apt=(apt-get -q -o Dir::State="$a/state" -o Dir::State::status="$a/status" -o Dir::Cache="$a/cache"
		-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$a/sources"
		-o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
	{ "${apt[@]}" update >"$a/update.log" 2>&1 && ! grep -qE '^(E|W): ' "$a/update.log"; } || {
		proof_why="cannot fetch Debian 12's Frama-C 25 ($(grep -m1 -E '^(E|W): ' "$a/update.log")): Debian 12 leaves the mirrors when its long-term support ends in June 2028; install Frama-C 25 with Why3 1.5, Z3 and CVC4 another way"
		return 1; }
	# shellcheck disable=SC2086 # the list is words
	(cd "$a/debs" && "${apt[@]}" download $proof_packages) >"$a/download.log" 2>&1 ||
		{ proof_why="fetching Debian 12's Frama-C 25 failed: $(grep -m1 -E '^(E|W): ' "$a/download.log")"; return 1; }
	local deb
	for deb in "$a"/debs/*.deb; do dpkg-deb -x "$deb" "$proof_cache/root" || return 1; done
	local ml=$proof_cache/root/usr/lib/ocaml
	printf 'destdir="%s"\npath="%s"\nstdlib="%s"\n' "$ml" "$ml" "$ml" >"$proof_cache/findlib.conf"
	rm -rf "$a" "$proof_cache/root/usr/share/doc" "$proof_cache/root/usr/share/man"
	echo "$proof_packages" >"$proof_cache/ready"
	fetched=$((SECONDS - start))
}

proof_tools() {
	local rc=0
	fetched=0
	if proof_works detect; then
		proof_from="the system's"
		return 0
	fi
	proof_why=$(sh "$1/cmake/need-debian.sh" may-fetch) || rc=$?
	if [ $rc != 0 ]; then
		proof_why="no Frama-C 25 with Why3 1.5, Z3 and CVC4 here, and $proof_why: install frama-c-base, why3, z3 and cvc4 of Debian 12"
		return $rc
	fi
	mkdir -p "$(dirname "$proof_cache")" 2>/dev/null ||
		{ proof_why="no cache folder for Debian 12's Frama-C 25 ($proof_cache): set XDG_CACHE_HOME"; return 1; }
	# One fetch at a time for all the user's build folders.
	exec 9>>"$proof_cache.lock" && flock 9 || return 1
	proof_fetch || { exec 9>&-; return 1; }
	exec 9>&-
	proof_use_cache
	proof_works || { proof_why="Debian 12's Frama-C 25, fetched into $proof_cache, does not run: $(tail -n 1 "$tmp/wp-detect.log")"; return 1; }
	proof_from="Debian 12's packages in $proof_cache"
}
# proof_said: the tools proof_tools set up, where from, and the seconds
# their fetch took.
proof_said() {
	echo "tools: $(frama-c -version | head -n 1 | sed 's/^/Frama-C /'), $(why3 --version), from $proof_from; fetched in $fetched s"
}
