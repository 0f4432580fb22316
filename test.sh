#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test through CTest twice:
# in a normal build and in an AddressSanitizer + UndefinedBehaviorSanitizer build. The Windows hot-key
# core is compiled with the mingw-w64 cross compiler on the way, the settings reader is fuzzed for a minute and
# the path from an OSC datagram to a command for half a minute.
# Last, the Debian package is built and checked (scripts/package-check.sh).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

ensure_packages "${TAVENDRY_TEST_PACKAGES[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The Windows hot-key backend has no Windows machine here to build on; the cross compiler checks it. The
# core, free of the toolkit, is compiled whole; the files that use the toolkit are checked for syntax and
# types against this machine's Qt headers, as there are no Windows ones here.
echo "== Windows hot-key backend (mingw-w64)"
mingw=(x86_64-w64-mingw32-g++-posix -std=c++20 -Wall -Wextra -Wpedantic -Wconversion -Werror -Isrc)
"${mingw[@]}" -c src/platform/hotkeys/win32/HotKeysWin32Core.cpp -o /dev/null ||
  { echo "the Windows hot-key core does not compile"; exit 1; }
qt=$(qmake6 -query QT_INSTALL_HEADERS)
for file in src/platform/hotkeys/win32/GlobalHotKeysWin32.cpp src/platform/hotkeys/win32/Win32KeyCodes.cpp \
  src/platform/hotkeys/GlobalHotKeys.cpp; do
  "${mingw[@]}" -fsyntax-only -isystem "$qt" -isystem "$qt/QtCore" -isystem "$qt/QtGui" -isystem "$qt/QtWidgets" \
    "$file" || { echo "$file does not compile for Windows"; exit 1; }
done

status=0
echo "== settings reader fuzzing (60 s)"
scripts/fuzz-settings.sh 60 || { echo "the settings reader fuzzer found a fault"; status=1; }
echo "== OSC datagram to command fuzzing (30 s)"
scripts/fuzz-osc.sh 30 || { echo "the OSC request fuzzer found a fault"; status=1; }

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
