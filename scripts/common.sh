# Shared by run.sh and test.sh: install what is missing, configure and build quietly.
# shellcheck shell=bash

TAVENDRY_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev portaudio19-dev
  qt6-svg-dev
  qt6-httpserver-dev qt6-websockets-dev
  libxcb1-dev libxcb-keysyms1-dev libxcb-xkb-dev
  liblo-dev
  libgtest-dev libgmock-dev
  fonts-dseg fonts-ipafont-gothic fonts-liberation2
  xvfb xauth xdotool x11-utils imagemagick
)
# What only the tests and benchmarks need: the Windows cross compiler that checks the Win32 hot-key core,
# the X test extension that the hot-key benchmark presses keys through, xset (NumLock state) and a
# window manager for the end-to-end tests that need one.
TAVENDRY_TEST_PACKAGES=(g++-mingw-w64-x86-64-posix libxcb-xtest0-dev x11-xserver-utils openbox)
# The checks of the Debian package: its tools, the validators of desktop entry and metainfo, lintian, man.
TAVENDRY_PACKAGE_CHECK_PACKAGES=(dpkg-dev file desktop-file-utils appstream lintian man-db)
TAVENDRY_TEST_PACKAGES+=("${TAVENDRY_PACKAGE_CHECK_PACKAGES[@]}")
# clang with its sanitizer and libFuzzer runtimes fuzzes the settings reader; setxkbmap changes the keyboard.
TAVENDRY_TEST_PACKAGES+=(clang libclang-rt-14-dev x11-xkb-utils)
# Wine runs the Win32 hot-key backend (scripts/windows-check.sh). Installed, as all are, without its
# recommended packages: those bring libasound2-plugins, whose PulseAudio plugin LeakSanitizer reports as
# leaking in the sanitizer build's audio tests.
TAVENDRY_TEST_PACKAGES+=(wine64)
# A Wayland session for the hot keys through the desktop portal: a headless compositor with XWayland, a
# private message bus, the stand-in portal's Python bindings (dbus-send drives it), and Qt's own Wayland
# platform for the clock run without XWayland.
TAVENDRY_TEST_PACKAGES+=(weston xwayland dbus python3-dbus python3-gi qt6-wayland)
# The stage display's tests drive a real browser.
TAVENDRY_TEST_PACKAGES+=(chromium chromium-driver python3-selenium)
# oscsend and oscdump talk to the clock's OSC endpoint as a script or a surface would.
TAVENDRY_TEST_PACKAGES+=(liblo-tools)

# Installs the packages of TAVENDRY_PACKAGES, and those named as arguments, that are not installed yet;
# silent when none is missing.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "${TAVENDRY_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq >/dev/null
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build_tree DIR [cmake options...]: configures DIR once, then builds it; output only on failure.
build_tree() {
  local dir=$1
  shift
  local log="$dir.log"
  mkdir -p "$dir"
  if [ ! -f "$dir/build.ninja" ]; then
    if ! cmake -S . -B "$dir" -G Ninja "$@" >"$log" 2>&1; then
      cat "$log"
      return 1
    fi
  fi
  if ! cmake --build "$dir" --parallel "$(nproc)" >"$log" 2>&1; then
    grep -E -B2 -A12 'error|FAILED' "$log" | head -n 200
    return 1
  fi
}
