#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Every shell script of the tree passes shellcheck, following what each
# sources: the tree's own files, as make dist lists them (in a clone the
# files git tracks; unpacked from a release tarball, its files less what a
# package build adds, debian/ and quilt's .pc/), a script each whose name
# ends in .sh or whose first line runs a shell. Each note that a script
# keeps is disabled on the command it excuses, with the reason beside it;
# no rc file or SHELLCHECK_OPTS of the user's reaches the check. A
# made-up script with a fault is refused, and taken once fixed.
# usage: check-shellcheck.sh SOURCE_DIR
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1
unset SHELLCHECK_OPTS
command -v shellcheck >/dev/null || { fail "no shellcheck: install Debian's shellcheck (make check does)"; exit 1; }
version=$(shellcheck --version | sed -n 's/^version: //p')
lint() { shellcheck --norc -x -f gcc "$@"; }

# The made-up script, refused with its fault and taken without it.
cat >"$tmp/fault.sh" <<'EOF'
#!/bin/sh
echo $1
EOF
cat >"$tmp/fixed.sh" <<'EOF'
#!/bin/sh
echo "$1"
EOF
if lint "$tmp/fault.sh" >/dev/null 2>&1; then fail "shellcheck $version takes a script with an unquoted \$1: the check proves nothing"
elif ! lint "$tmp/fixed.sh" >"$tmp/fixed.log" 2>&1; then fail "shellcheck $version refuses the fixed made-up script:"$'\n'"$(cat "$tmp/fixed.log")"; fi

sh "$src/tools/dist.sh" --list "$src" >"$tmp/listed" || { cat "$tmp/listed"; exit 1; }
[ -e "$src/.git" ] || { grep -vE '^(debian|\.pc)/' "$tmp/listed" >"$tmp/own" && mv "$tmp/own" "$tmp/listed"; }
while IFS= read -r f; do
	[ -f "$src/$f" ] || continue
	case $f in
	*.sh) echo "$f" ;;
	*) if head -n 1 "$src/$f" | grep -qE '^#!.*[/ ](ba|da)?sh( |$)'; then echo "$f"; fi ;;
	esac
done <"$tmp/listed" >"$tmp/scripts"
n=$(wc -l <"$tmp/scripts")
[ "$n" -gt 0 ] || { fail "no shell script listed in $src"; exit 1; }
mapfile -t scripts <"$tmp/scripts"
(cd "$src" && lint "${scripts[@]}") >"$tmp/notes" 2>&1 ||
	fail "shellcheck $version, on $n shell scripts:"$'\n'"$(cat "$tmp/notes")"
# A disable names its reason after a #, on the line above the command.
bare=$(cd "$src" && grep -nE '^[[:space:]]*# shellcheck disable=' "${scripts[@]}" | grep -vE 'disable=[A-Z0-9,]+ +# +[^ ]')
[ -z "$bare" ] || fail "disabled notes without a reason after a #:"$'\n'"$bare"
[ "$status" != 0 ] || pass "shellcheck $version: $n shell scripts, no note, each disabled one with its reason; a made-up fault refused"
exit $status
