#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test through CTest twice:
# in a normal build and in an AddressSanitizer + UndefinedBehaviorSanitizer build. The Windows build is
# checked on the way (scripts/windows-check.sh: mingw-w64, and the hot keys under Wine), the settings
# reader is fuzzed for a minute, and the path from an OSC datagram to a command and the stage display's
# readers of a command request for half a minute each.
# Last, the Debian package is built and checked (scripts/package-check.sh).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

ensure_packages "${TAVENDRY_TEST_PACKAGES[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
# The Windows build has no Windows machine here: the cross compiler checks it and Wine runs its hot keys.
scripts/windows-check.sh build-test-windows || { echo "the Windows check failed"; status=1; }

echo "== settings reader fuzzing (60 s)"
scripts/fuzz-settings.sh 60 || { echo "the settings reader fuzzer found a fault"; status=1; }
echo "== OSC datagram to command fuzzing (30 s)"
scripts/fuzz-osc.sh 30 || { echo "the OSC request fuzzer found a fault"; status=1; }
echo "== stage display request fuzzing (30 s)"
scripts/fuzz-web.sh 30 || { echo "the stage display's request fuzzer found a fault"; status=1; }

for variant in normal sanitize; do
  dir=build-test-$variant
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVENDRY_WERROR=ON)
  [ $variant = sanitize ] && options=(-DCMAKE_BUILD_TYPE=Debug -DTAVENDRY_WERROR=ON -DTAVENDRY_SANITIZE=ON
                                       -DTAVENDRY_BUILD_BENCH=OFF)
  build_tree "$dir" "${options[@]}" || { echo "build failed ($variant)"; exit 1; }
  echo "== tests ($variant)"
  if ! ctest --test-dir "$dir" --output-on-failure --parallel 2 >"$dir.ctest.log" 2>&1; then
    cat "$dir.ctest.log"
    status=1
  else
    tail -n 3 "$dir.ctest.log" | head -n 1
  fi
done

echo "== Debian package"
scripts/package-check.sh || status=1
exit $status
