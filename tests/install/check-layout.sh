#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The install layout from a fresh copy of the tree, built by make and by
# doc/kernels.md's lines for a second build. Installed tree by tree, no
# path gets other bytes from two trees, so the host tree then the ARM ones
# and the other way round, each time with the first tree's files the
# newer, give the same prefix. Then make install into a prefix, make clean,
# and make uninstall of each build in turn, from what the prefix holds,
# leave it as it was, and so they do an empty folder; make install without
# a build and make uninstall that cannot tell its build are refused,
# changing nothing.
# The copy's install is the same bytes as that of the tree's own build
# folder, STAGE (PREFIX=/usr).
# usage: check-layout.sh SOURCE_DIR STAGE NAME   (NAME: the second build of doc/kernels.md)
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
unset ARM_FLAGS BUILD PREFIX DESTDIR JOBS QEMU_CPU
kernels=$1/doc/kernels.md stage=$2 second=$3
copy_tree "$1" "$tmp/src" && cd "$tmp/src" || exit 1
# run LINE...: each line, as a document shows it, with make's variables
# VARS given besides (MAKEFLAGS, as make reads them from its caller).
# What they printed is in $tmp/log.
run() { local line; for line in "$@"; do MAKEFLAGS="-s $vars" bash -ec "$line" || return 1; done >"$tmp/log" 2>&1; }
vars=
named_build=$(code "$kernels" "named build") named_uninstall=$(code "$kernels" "named uninstall")
build_line=$(sed -n 1p <<<"$named_build") install_line=$(sed -n 2p <<<"$named_build")
{ [ -n "$install_line" ] && [ -n "$(sed -n 2p <<<"$named_uninstall")" ]; } ||
	{ fail "doc/kernels.md has no lines for a named build and its uninstall"; exit 1; }
named=build-v5
run make "$build_line" || { fail "make, and $build_line:"$'\n'"$(tail -20 "$tmp/log")"; exit 1; }

# Each tree alone: what two install at one path is the same bytes.
trees=(build/host build/arm "$named/arm")
for tree in "${trees[@]}"; do
	DESTDIR=$tmp/alone/${tree//\//-} cmake --install "$tree" --prefix /usr >"$tmp/log" 2>&1 || fail "cmake --install $tree"
done
(cd "$tmp/alone" && for d in *; do (cd "$d" && find . -type f); done) | sort | uniq -d >"$tmp/shared"
clash=$(while IFS= read -r f; do
	sums=$(cd "$tmp/alone" && for d in *; do [ ! -f "$d/$f" ] || sha256sum <"$d/$f"; done | sort -u | wc -l)
	[ "$sums" = 1 ] || echo "$f"
done <"$tmp/shared")
if [ -s "$tmp/shared" ] && [ -z "$clash" ]; then pass "the paths several trees install are the same bytes from each: $(wc -l <"$tmp/shared")"
else fail "trees install other bytes at one path:"$'\n'"${clash:-no path shared}"; fi

# In both orders, the trees installed first the newer, each tree's files
# of a time of their own: whether a later install copies a file or takes
# it for up to date, a path two trees install with other bytes ends up
# with the host's in one prefix and the ARM tree's in the other.
newer() { for tree; do find "$tree" -type f -exec touch -d "@$((now + stamp))" {} +; stamp=$((stamp + 100)); done; }
now=$(date +%s) stamp=100
newer build/arm $named/arm build/host $named/host
sh tools/install.sh install "$tmp/order/host-first" /usr build build/host $named/host build/arm $named/arm >"$tmp/log" 2>&1
newer build/host $named/host build/arm $named/arm
sh tools/install.sh install "$tmp/order/arm-first" /usr build $named/arm build/arm $named/host build/host >>"$tmp/log" 2>&1
if diff -r "$tmp/order/host-first" "$tmp/order/arm-first" >"$tmp/diff"; then
	pass "host then ARM trees, and ARM then host, give the same prefix, the $named build beside"
else
	fail "the install order changes the prefix:"$'\n'"$(cat "$tmp/diff")"
fi
# The stage's stand-ins for the C library's headers (stage.sh) are not
# the library's.
stand_ins=$(printf '|%s' "${c_library_stand_ins[@]}")
(cd "$stage" && find . -type f | grep -vxE "./usr/include/(${stand_ins#|})\.h" | xargs sha256sum) >"$tmp/sums"
if (cd "$tmp/order/host-first" && sha256sum --quiet -c "$tmp/sums") >"$tmp/diff" 2>&1; then
	pass "the copy installs the same bytes as the tree's own build folder"
else fail "the copy installs other bytes than the tree's own build folder:"$'\n'"$(cat "$tmp/diff")"; fi

# A prefix with its own folders and another package's files.
prefix=$tmp/prefix
mkdir -p "$prefix/include" "$prefix/lib/cmake/other" "$prefix/share/man" && echo kept >"$prefix/include/other.h" &&
	echo kept >"$prefix/lib/cmake/other/otherConfig.cmake"
snapshot() { (cd "$prefix" && find . | sort && find . -type f | sort | xargs sha256sum); }
snapshot >"$tmp/before"
# same WHAT: the prefix is as it was, or fail saying WHAT.
same() {
	if snapshot | diff "$tmp/before" - >"$tmp/diff"; then pass "$1 leave the prefix as it was"
	else fail "$1 leave the prefix otherwise:"$'\n'"$(cat "$tmp/diff")"; fi
}
vars="PREFIX=$prefix"
run "make install" "$install_line" || { fail "make install, and $install_line:"$'\n'"$(tail -20 "$tmp/log")"; exit 1; }
# What was installed with PREFIX=/usr into a DESTDIR is there, the same.
(cd "$tmp/order/host-first/usr" && find . -type f -exec sha256sum {} +) >"$tmp/sums"
if (cd "$prefix" && sha256sum --quiet -c "$tmp/sums") >"$tmp/diff" 2>&1; then
	pass "the installed files, the manifests among them, are the same bytes whatever the prefix and DESTDIR"
else fail "the installed files differ between PREFIX=/usr DESTDIR=... and PREFIX=$prefix:"$'\n'"$(cat "$tmp/diff")"; fi
named_manifest=$prefix/lib/cmake/veskns/veskns-arm-$second-manifest.txt
if run "$(sed -n 1p <<<"$named_uninstall")" && [ ! -e "$named_manifest" ] &&
	[ -f "$prefix/lib/cmake/veskns/veskns-arm-manifest.txt" ]; then
	pass "$(sed -n 1p <<<"$named_uninstall") uninstalls the $named build alone of the ARM builds"
else
	fail "$(sed -n 1p <<<"$named_uninstall"):"$'\n'"$(tail -20 "$tmp/log")"
fi
run "$install_line" "make clean" "make clean BUILD=$named" || fail "make install and make clean again:"$'\n'"$(tail -20 "$tmp/log")"
snapshot >"$tmp/installed"

# Refused, changing nothing: make install of no build; make uninstall
# for a level make cannot build, whose files it cannot tell.
for refused in "make install|holds no archive: run make first" \
	"make uninstall ARM_FLAGS=-march=armv0|uninstall: cannot tell what the arm tree installs"; do
	if run "${refused%|*}"; then fail "${refused%|*} was not refused"
	elif ! grep -qF "${refused#*|}" "$tmp/log"; then fail "${refused%|*} was refused otherwise:"$'\n'"$(tail -5 "$tmp/log")"
	elif ! snapshot | cmp -s "$tmp/installed" -; then fail "${refused%|*}, refused, changed the prefix"
	else pass "${refused%|*} is refused, saying: ${refused#*|}"; fi
done

# Each build in turn, from what the prefix holds: the named build keeps
# every file of its own while the default build goes.
run "make uninstall" || fail "make uninstall after make clean:"$'\n'"$(tail -20 "$tmp/log")"
left=$(grep -v -e '^#' -e '/$' "$named_manifest" 2>/dev/null |
	while IFS= read -r f; do [ -f "$prefix/$f" ] || echo "$f"; done)
if [ -f "$named_manifest" ] && [ -z "$left" ] && [ ! -e "$prefix/lib/arm-apcs-gnu/libveskns.a" ] &&
	[ -z "$(find "$prefix/lib" -name veskns-host-manifest.txt)" ]; then
	pass "make uninstall of the default build after make clean keeps every file of the $named build"
else fail "make uninstall of the default build after make clean: the $named build lacks ${left:-its manifest}"; fi
run "$(sed -n 2p <<<"$named_uninstall")" || fail "$(sed -n 2p <<<"$named_uninstall"):"$'\n'"$(tail -20 "$tmp/log")"
same "make install of both builds, make clean, and make uninstall of each"
# A prefix the library alone fills is left empty.
prefix=$tmp/fresh
mkdir "$prefix" && snapshot >"$tmp/before"
vars="PREFIX=$prefix"
run make "make install" "make clean" "make uninstall" || fail "make, make install, make clean, make uninstall:"$'\n'"$(tail -20 "$tmp/log")"
same "make, make install, make clean and make uninstall into an empty folder"
exit $status
