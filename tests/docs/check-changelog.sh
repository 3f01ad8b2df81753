#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# The newest version in the release notes is the one this build packages.
# usage: check-changelog.sh CHANGELOG VERSION
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../lib/lib.sh"
changelog=$1 version=$2
newest=$(grep -m1 -x '## \[[0-9.]*\] - .*' "$changelog")
if [[ "$newest" == "## [$version] - "* ]]; then pass "${changelog##*/} names $version, the packaged version, first"
else fail "${changelog##*/}'s newest version is '${newest:-none}', the build packages $version: add this line above it, with the release's date:"$'\n'"## [$version] - $(date -u +%F)"; fi
exit $status
