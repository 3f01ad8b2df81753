#!/bin/sh
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The machine's own Debian apt sources for another release: each source
# file that names this machine's release (by its name, or as stable or
# oldstable) is written into DIR under its own name, the release's name
# changed to RELEASE; the files written, one a line. No mirror's address
# is named anywhere but in the machine's own files.
# usage: release-sources.sh RELEASE DIR
release=$1 dir=$2
codename=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
names="${codename:+$codename|}oldstable|stable"
mkdir -p "$dir" || exit 1
n=0
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
	[ -f "$file" ] && grep -qwE "$names" "$file" || continue
	# Twice: a match takes the blank after it, so the one next to it waits.
	rename="s/(^|[[:space:]])($names)(-updates|-security|-backports)?([[:space:]]|\$)/\\1$release\\3\\4/g"
	sed -E -e "$rename" -e "$rename" "$file" >"$dir/${file##*/}" || exit 1
	echo "$dir/${file##*/}"
	n=$((n + 1))
done
[ $n -gt 0 ] || { echo "this machine has no Debian apt sources naming its release" >&2; exit 1; }
