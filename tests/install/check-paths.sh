#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# Every installed path the documents show is in a prefix that holds every
# build: a path under include/, lib/ or share/ (alone, or after
# $(DESTDIR)$(PREFIX)/, $(VESKNS)/ or usr/), an installed file named by
# itself (veskns* or arm-apcs-gnu*, .pc, .cmake, .ld, .txt), and the
# pkg-config file that pkg-config is given or that is named one (an ARM
# one where the manual or doc/kernels.md names it). The host's folder is
# shown as x86_64-linux-gnu, whatever the host. A path the changelog shows
# that is no longer installed must be named where a version says what
# changed.
# usage: check-paths.sh SOURCE_DIR PREFIX
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
src=$1 prefix=$2
host=$(cd "$prefix/lib" && for m in */cmake/veskns/veskns-host-manifest.txt; do [ ! -e "$m" ] || echo "${m%%/*}"; done)
[ -n "$host" ] || { fail "$prefix holds no host build"; exit 1; }
(cd "$prefix" && find . -mindepth 1 | sed 's|^\./||') >"$tmp/installed"
sed 's|.*/||' "$tmp/installed" | sort -u >"$tmp/names"
# The lists of changes of every version, which name what was renamed.
awk '/^## \[/ { on = 0 } /^### / { on = ($0 == "### Changed") } on' "$src/CHANGELOG.md" |
	tr '\n' ' ' >"$tmp/changed"

# shown DOC: what DOC shows, a line each: path PATH, name NAME or pc NAME.
shown() {
	tr '\n' ' ' <"$1" | sed -E 's/\$\(DESTDIR\)\$\(PREFIX\)\/|\$\(VESKNS\)\/|(^|[ `])usr\//\1 /g' >"$tmp/text"
	grep -oE '(^|[^A-Za-z0-9_./$-])(include|lib|share)/[A-Za-z0-9_.+/-]*' "$tmp/text" |
		sed -E 's/^[^a-z]//; s/[./]+$//; s/^/path /'
	grep -oE '(^|[^A-Za-z0-9_./-])(veskns|arm-apcs-gnu)[A-Za-z0-9_.-]*\.(pc|cmake|ld|txt)' "$tmp/text" |
		sed -E 's/^[^a-z]//; s/^/name /'
	# shellcheck disable=SC2016 # Markdown's backticks
	grep -oE 'pkg-config( +--?[a-z-]+)* +veskns[A-Za-z0-9_-]*|pkg-config files? +`veskns[A-Za-z0-9_-]*`' "$tmp/text" |
		sed -E 's/.*[ `](veskns[A-Za-z0-9_-]*)`?$/pc \1/'
}
for doc in README.md doc/kernels.md doc/layout.md man/veskns_strcat.9 CHANGELOG.md; do
	# The manual and doc/kernels.md give the ARM archive's pkg-config files.
	machine='[^/]+'
	case $doc in man/* | doc/kernels.md) machine=arm-apcs-gnu ;; esac
	n=0 missing=
	while read -r kind what; do
		n=$((n + 1))
		case $kind in
		path) grep -qxF "${what//x86_64-linux-gnu/$host}" "$tmp/installed" ;;
		name) grep -qxF "$what" "$tmp/names" ;;
		pc) grep -qxE "lib/$machine/pkgconfig/$what\\.pc" "$tmp/installed" ;;
		esac && continue
		[ "$doc" = CHANGELOG.md ] && grep -qF -- "$what" "$tmp/changed" && continue
		missing="$missing $what"
	done < <(shown "$src/$doc" | sort -u)
	if [ "$n" = 0 ]; then fail "$doc shows no installed path"
	elif [ -n "$missing" ]; then fail "$doc shows what make install does not lay out:$missing"
	else pass "$doc: the $n installed paths and names it shows are installed"; fi
done
exit $status
