#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# debian/ holds what the tree says elsewhere, as make docs writes it there:
# debian/control's Build-Depends, -Arch and -Indep are cmake/need-debian.sh's
# lists; the one
# entry of debian/changelog is CHANGELOG.md's newest version with its day,
# which dpkg takes as the package's version and SOURCE_DATE_EPOCH; the
# copyright file is LICENSE's; the ARM package's lintian override gives
# the reason doc/layout.md gives.
# usage: check-debian.sh SOURCE_DIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1 deb=$1/debian

sh "$src/cmake/need-debian.sh" build-depends >"$tmp/field"
awk -v field="$tmp/field" '
	/^Build-Depends(-Arch|-Indep)?:/ { while ((getline l <field) > 0) print l; skip = 1; next }
	skip && /^[ \t]/ { next }
	{ skip = 0; print }' "$deb/control" >"$tmp/control"
shown --whole "$deb/control" Build-Depends "$tmp/control"

newest=$(grep -m1 -x '## \[[0-9.]*\] - [0-9]*-[0-9]*-[0-9]*' "$src/CHANGELOG.md")
version=${newest#'## ['} version=${version%%]*} day=${newest##* }
maintainer=$(sed -n 's/^Maintainer: //p' "$deb/control")
if [ -z "$newest" ] || [ -z "$maintainer" ]; then
	fail "no version in CHANGELOG.md ('## [VERSION] - YYYY-MM-DD') or no Maintainer in debian/control"
else
	printf '%s\n' "veskns ($version) unstable; urgency=medium" "" \
		"  * Version $version: CHANGELOG.md, in /usr/share/doc/libveskns-dev/, says" "    what it adds and changes." "" \
		" -- $maintainer  $(date -u -R -d "$day")" >"$tmp/changelog"
	shown --whole "$deb/changelog" version "$tmp/changelog"
fi

{
	printf '%s\n' 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' 'Upstream-Name: veskns' '' \
		'Files: *' "Copyright: $(sed -n 's/^Copyright (c) //p' "$src/LICENSE")" 'License: MIT' '' 'License: MIT'
	sed '1,/^Copyright/d' "$src/LICENSE" | sed '1{/^$/d}' | fmt -w 78 | sed -e 's/^$/./' -e 's/^/ /'
} >"$tmp/copyright"
shown --whole "$deb/copyright" licence "$tmp/copyright"

overrides=$deb/libveskns-arm-apcs-gnu-dev.lintian-overrides
reason=$(block "$src/doc/layout.md" 'lintian reason')
awk -v reason="# $reason" '{ line[NR] = $0 } / arch-independent-package-contains-binary-or-object / { at = NR }
	END { for (i = 1; i <= NR; i++) print (i == at - 1 ? reason : line[i]) }' "$overrides" >"$tmp/overrides"
if [ -z "$reason" ] || ! grep -q ' arch-independent-package-contains-binary-or-object ' "$tmp/overrides"; then
	fail "doc/layout.md gives no lintian reason, or ${overrides#"$src"/} no override of the ARM archive"
else shown --whole "$overrides" reason "$tmp/overrides"; fi
exit $status
