#!/usr/bin/env bash
# windows-check.sh [DIR]: the Windows build, checked on this machine. There is no Windows machine and no
# Windows Qt here, so:
#  - the mingw-w64 cross compiler compiles the hot-key backend's core and the audio input whole (the
#    PortAudio header is plain C: this machine's serves), and checks the hot-key files that use the toolkit,
#    and the start of the network listeners linked into the program, for syntax and types against this
#    machine's Qt headers;
#  - the hot-key core runs for real under Wine, on a private X server: a Win32 program of its own
#    (tests/platform/hotkeys/win32/Win32HotKeysCheck.cpp) reserves the clock's 18 keys, presses them with
#    SendInput and checks what arrives (see that file).
# DIR (default build-windows) holds the program and a private Wine prefix, made on the first run (the slow
# part: about half a minute) and reused after.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath -m "${1:-build-windows}")
mkdir -p "$dir"

mingw=(x86_64-w64-mingw32-g++-posix -std=c++20 -Wall -Wextra -Wpedantic -Wconversion -Werror -Isrc)
qt=$(qmake6 -query QT_INSTALL_HEADERS)
# The toolkit's types (key names, flags) only: what the hot-key files take from it compiles inline.
qt_headers=(-DQT_NO_VERSION_TAGGING -isystem "$qt" -isystem "$qt/QtCore" -isystem "$qt/QtGui"
  -isystem "$qt/QtWidgets")

echo "== Windows build (mingw-w64)"
"${mingw[@]}" -c src/platform/hotkeys/win32/HotKeysWin32Core.cpp -o /dev/null ||
  { echo "the Windows hot-key core does not compile"; exit 1; }
for file in src/platform/hotkeys/win32/GlobalHotKeysWin32.cpp src/platform/hotkeys/win32/Win32KeyCodes.cpp \
  src/platform/hotkeys/GlobalHotKeys.cpp src/platform/TimeSyncKernelWin32.cpp src/app/NetworkListeners.cpp \
  src/app/ListenersLinked.cpp; do
  "${mingw[@]}" -fsyntax-only "${qt_headers[@]}" "$file" || { echo "$file does not compile for Windows"; exit 1; }
done
# The audio input as the Windows build compiles it: PortAudio linked, not loaded at run time.
mkdir -p "$dir/portaudio-include"
ln -sf "$(pkg-config --variable=includedir portaudio-2.0)/portaudio.h" "$dir/portaudio-include/portaudio.h"
for file in src/platform/audio/*.cpp src/platform/audio/portaudio/*.cpp; do
  "${mingw[@]}" -isystem "$dir/portaudio-include" -c "$file" -o /dev/null ||
    { echo "$file does not compile for Windows"; exit 1; }
done

echo "== Windows hot keys under Wine"
program=$dir/Win32HotKeysCheck.exe
"${mingw[@]}" -O1 -static "${qt_headers[@]}" tests/platform/hotkeys/win32/Win32HotKeysCheck.cpp \
  src/platform/hotkeys/win32/HotKeysWin32Core.cpp src/platform/hotkeys/win32/Win32KeyCodes.cpp \
  src/control/HotKeyList.cpp -o "$program" || { echo "the Win32 hot-key check does not build"; exit 1; }

# Debian's wine64 package installs its loader out of the path unless the wine package is there too.
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver64 || command -v wineserver || echo /usr/lib/wine/wineserver64)
if [ ! -x "$wine" ] || [ ! -x "$wineserver" ]; then
  echo "Wine is not installed (package wine64)"
  exit 1
fi

export WINEPREFIX=$dir/wine-prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko (their installers would ask on the screen), no menu entries in the user's home.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
stop_wine() { "$wineserver" -k 2>/dev/null || true; }  # whatever an interrupted run left
trap stop_wine EXIT

# Made once; the mark tells a whole prefix from one whose making was cut short.
ready_mark=$dir/wine-prefix.made
if [ ! -f "$ready_mark" ]; then
  rm -rf "$WINEPREFIX"
  start=$(date +%s)
  # Without a display, so that nothing of the first start can wait for a person.
  if ! env -u DISPLAY -u WAYLAND_DISPLAY timeout 600 "$wine" wineboot --init >"$dir/wineboot.log" 2>&1 ||
    ! timeout 120 "$wineserver" -w; then
    cat "$dir/wineboot.log"
    echo "Wine could not make its prefix"
    exit 1
  fi
  touch "$ready_mark"
  echo "Wine prefix made in $(($(date +%s) - start)) s ($WINEPREFIX)"
fi

# The program's exit code is the check's. Wine ends before its display goes: left to wind down its
# services (a few seconds), as killing them at once now and then crashes its driver host (a page fault in
# ntoskrnl.exe, harmless but loud); killed if it does not.
# shellcheck disable=SC2016  # expanded by the inner shell
timeout 300 scripts/with-xvfb.sh bash -c \
  '"$1" "$2"; status=$?; timeout 30 "$3" -w || "$3" -k; exit $status' _ "$wine" "$program" "$wineserver"
