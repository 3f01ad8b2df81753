#!/bin/sh
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# make deb: the Debian packages of debian/, built by dpkg-buildpackage from
# the release tarball (tools/dist.sh) unpacked in DIR, unsigned, with JOBS
# jobs, and placed in the tree's top for apt-get install; the .changes and
# .buildinfo files stay in DIR. The build profiles are DEB_BUILD_PROFILES
# and those this release needs (cmake/need-debian.sh profiles).
# usage: deb.sh SOURCE_DIR DIR JOBS
#   DIR: within make's build folder, which make marks as no part of the tree.
src=$(cd "$1" && pwd) dir=$2 jobs=$3
tarball=$(sh "$src/tools/dist.sh" "$src" "$src") || { echo "$tarball"; exit 1; }
name=$(basename "$tarball" .tar.gz)
rm -rf "$dir" && mkdir -p "$dir" && tar -C "$dir" -xzf "$tarball" || exit 1
profiles=$(echo ${DEB_BUILD_PROFILES:-} $(sh "$src/cmake/need-debian.sh" profiles) | tr ' ' '\n' | sort -u | paste -sd, -)
[ -z "$profiles" ] || echo "deb: build profiles $profiles"
# The package build is make's own again, not a part of this one.
unset MAKEFLAGS MFLAGS MAKELEVEL MAKEOVERRIDES GNUMAKEFLAGS
(cd "$dir/$name" && dpkg-buildpackage --no-sign -b -J"$jobs" ${profiles:+-P"$profiles"}) || exit 1
rm -f "$src"/libveskns*.deb
cp "$dir"/*.deb "$src"/ || exit 1
echo "packages:"
(cd "$src" && ls libveskns*.deb)
echo "changes:  $(ls "$dir"/*.changes)"
