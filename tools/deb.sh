#!/bin/sh
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make deb: the Debian source package and packages of debian/, built by
# dpkg-buildpackage from the release tarball (tools/dist.sh) unpacked in
# DIR, unsigned, with JOBS jobs, under the build profiles of
# DEB_BUILD_PROFILES alone, as Debian's build machines build it with none;
# the packages placed in the tree's top for apt-get install, the source
# package (.dsc), .changes and .buildinfo files left in DIR.
# usage: deb.sh SOURCE_DIR DIR JOBS
#   DIR: within make's build folder, which make marks as no part of the tree.
src=$(cd "$1" && pwd) dir=$2 jobs=$3
tarball=$(sh "$src/tools/dist.sh" "$src" "$src") || { echo "$tarball"; exit 1; }
name=$(basename "$tarball" .tar.gz)
# The source package's tarball keeps its files' modes: the user's umask
# is not to be among them.
umask 022
rm -rf "$dir" && mkdir -p "$dir" && tar -C "$dir" -xzf "$tarball" || exit 1
[ -z "${DEB_BUILD_PROFILES:-}" ] || echo "deb: build profiles $DEB_BUILD_PROFILES"
# The package build is make's own again, not a part of this one.
# shellcheck disable=SC2046 # the names, a word each
unset $(sed -n 's/^VESKNS_MAKE_STATE = //p' "$src/tools/build-environment.mk")
(cd "$dir/$name" && dpkg-buildpackage --no-sign -J"$jobs") || exit 1
rm -f "$src"/libveskns*.deb
cp "$dir"/*.deb "$src"/ || exit 1
echo "packages:"
(cd "$src" && ls libveskns*.deb)
echo "source:   $(ls "$dir"/*.dsc)"
echo "changes:  $(ls "$dir"/*.changes)"
