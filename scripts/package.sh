#!/usr/bin/env bash
# Builds the Debian package and prints its path:  scripts/package.sh [BUILD_DIR]  (default: build-package)
# The build uses Debian's own compiler and linker flags (stack protector, fortified libc calls, read-only
# relocations), as a package built by Debian would.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

dir=${1:-build-package}
ensure_packages dpkg-dev file

CXXFLAGS="$(DEB_CXXFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_APPEND=-fno-ident dpkg-buildflags --get CXXFLAGS)"
CXXFLAGS+=" $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
build_tree "$dir" -DCMAKE_BUILD_TYPE=Release -DTAVENDRY_BUILD_TESTS=OFF -DTAVENDRY_BUILD_BENCH=OFF ||
  { echo "the build for the package failed"; exit 1; }

rm -f "$dir"/tavendry_*.deb
if ! (cd "$dir" && cpack -G DEB >cpack.log 2>&1); then
  cat "$dir/cpack.log"
  exit 1
fi
ls "$PWD/$dir"/tavendry_*.deb
