#!/usr/bin/env bash
# Installs what is missing, builds, and starts the clock. Without a display it runs the clock on a
# virtual X server for a few seconds and saves build/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

ensure_packages
build_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVENDRY_BUILD_TESTS=OFF -DTAVENDRY_BUILD_BENCH=OFF

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec build/src/tavendry
fi

shot="$PWD/build/screenshot.png"
scripts/with-xvfb.sh scripts/screenshot.sh build/src/tavendry "$shot" 5
echo "$shot"
