#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# debian/ holds what the tree says elsewhere, as make docs writes it there:
# debian/control's Build-Depends, -Arch and -Indep are cmake/need-debian.sh's
# lists; the copyright file is LICENSE's; the ARM package's lintian
# override gives the reason doc/layout.md gives. The newest entry of debian/changelog,
# which dpkg takes for the package's version and SOURCE_DATE_EPOCH, is
# the build's version (CMakeLists.txt's project(), VERSION here) and the
# day of CHANGELOG.md's newest release, which host.docs.changelog holds
# to that version.
# usage: check-debian.sh SOURCE_DIR VERSION
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
. "$(dirname "$0")/../lib/write.sh"
src=$1 deb=$1/debian version=$2

sh "$src/cmake/need-debian.sh" build-depends >"$tmp/field"
awk -v field="$tmp/field" '
	/^Build-Depends(-Arch|-Indep)?:/ { while ((getline l <field) > 0) print l; skip = 1; next }
	skip && /^[ \t]/ { next }
	{ skip = 0; print }' "$deb/control" >"$tmp/control"
shown --whole "$deb/control" Build-Depends "$tmp/control"

# debian/changelog, which dch writes, an entry a release: its newest is
# the build's version, dated CHANGELOG.md's newest release's day, by
# debian/control's Maintainer; the entries run from the newest down.
newest=$(grep -m1 -x '## \[[0-9.]*\] - [0-9]*-[0-9]*-[0-9]*' "$src/CHANGELOG.md")
day=${newest##* }
maintainer=$(sed -n 's/^Maintainer: //p' "$deb/control")
if [ -z "$newest" ] || [ -z "$maintainer" ]; then
	fail "no version in CHANGELOG.md ('## [VERSION] - YYYY-MM-DD') or no Maintainer in debian/control"
elif ! dpkg-parsechangelog -l "$deb/changelog" --all --format rfc822 >"$tmp/all" 2>"$tmp/parse.log" ||
	! for field in version date maintainer distribution; do dpkg-parsechangelog -l "$deb/changelog" -S $field || exit 1
	done >"$tmp/entry" 2>>"$tmp/parse.log"; then
	fail "dpkg-parsechangelog cannot read debian/changelog:"$'\n'"$(cat "$tmp/parse.log")"
else
	mapfile -t got <"$tmp/entry"
	sed -n 's/^Version: //p' "$tmp/all" >"$tmp/versions"
	when=$(date -u -d "${got[1]}" +%F 2>/dev/null)
	if [ "${got[0]}" = "$version" ] && [ "$when" = "$day" ] && [ "${got[2]}" = "$maintainer" ] && [ "${got[3]}" = unstable ]; then
		pass "debian/changelog's newest entry is $version, the build's, of $day, CHANGELOG.md's, by $maintainer, for unstable"
	else fail "debian/changelog's newest entry is ${got[0]} of ${when:-no day}, by ${got[2]}, for ${got[3]}: want the build's $version of CHANGELOG.md's $day, by $maintainer, for unstable"; fi
	if sort -rV "$tmp/versions" | uniq | cmp -s - "$tmp/versions"; then
		pass "debian/changelog keeps an entry a release, the newest first: $(paste -sd ' ' "$tmp/versions")"
	else fail "debian/changelog's entries are not one a release, the newest first: $(paste -sd ' ' "$tmp/versions")"; fi
fi

{
	printf '%s\n' 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' 'Upstream-Name: veskns' '' \
		'Files: *' "Copyright: $(sed -n 's/^Copyright (c) //p' "$src/LICENSE")" 'License: MIT' '' 'License: MIT'
	sed '1,/^Copyright/d' "$src/LICENSE" | sed '1{/^$/d}' | fmt -w 78 | sed -e 's/^$/./' -e 's/^/ /'
} >"$tmp/copyright"
shown --whole "$deb/copyright" licence "$tmp/copyright"

overrides=$deb/libveskns-arm-apcs-gnu-dev.lintian-overrides
reason=$(block "$src/doc/layout.md" 'lintian reason')
awk -v reason="# ${reason^}." '{ line[NR] = $0 } / arch-independent-package-contains-binary-or-object / { at = NR }
	END { for (i = 1; i <= NR; i++) print (i == at - 1 ? reason : line[i]) }' "$overrides" >"$tmp/overrides"
if [ -z "$reason" ] || ! grep -q ' arch-independent-package-contains-binary-or-object ' "$tmp/overrides"; then
	fail "doc/layout.md gives no lintian reason, or ${overrides#"$src"/} no override of the ARM archive"
else shown --whole "$overrides" reason "$tmp/overrides"; fi
exit $status
