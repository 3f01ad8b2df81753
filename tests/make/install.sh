#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make install: refused unbuilt; PREFIX, GNU's prefix and folders, given on
# make's command line or exported, each put where it names; make
# uninstall; a folder make install cannot honour refused.
# usage: install.sh SOURCE_DIR MACHINE
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/make.sh"
src=$1 machine=$2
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
	if [ "${dir:0:2}" = -I ] && [ -f "${dir#-I}/veskns.h" ]; then pass "$what: pkg-config names the header's folder"
	else fail "$what: pkg-config --cflags gives '$cflags', which holds no veskns.h"; fi
}
n=0
copy_tree "$src" "$copy" || exit 1
refused "make install unbuilt" unbuilt.log "run make" -- make install DESTDIR="$tmp/stage"
if [ ! -e "$copy/build" ] && [ ! -e "$tmp/stage" ]; then pass "make install unbuilt: nothing built or installed"
else fail "make install unbuilt made: $(find "$copy/build" "$tmp/stage" 2>/dev/null | head)"; fi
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
	# shellcheck disable=SC2086 # the case's variables and arguments, a word each
	passes "make uninstall $args" uninstall$n.log env $env make uninstall DESTDIR="$tmp/stage$n" $args
	if [ -z "$(find "$tmp/stage$n" -type f)" ]; then pass "make uninstall $args leaves no file"
	else fail "make uninstall $args leaves $(cd "$tmp/stage$n" && find . -type f | head -3)"; fi
done
# A folder make install cannot honour is refused, naming it.
for row in "libdir|/opt/lib" "libdir|/usr/lib/$machine" "includedir|/include" "mandir|/opt/man"; do
	IFS='|' read -r args lib <<<"$row"
	refused "make install prefix=/usr $args=$lib" refused.log "$args" "$lib" -- \
		make install DESTDIR="$tmp/refused" prefix=/usr "$args=$lib"
done
[ ! -e "$tmp/refused" ] || fail "a refused make install installed $(find "$tmp/refused" -type f | head -3)"
exit $status
