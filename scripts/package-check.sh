#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it as a distribution would: the desktop entry,
# the AppStream metainfo, lintian, the manual page, and the program run from a throwaway root.
#   scripts/package-check.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
ensure_packages "${TAVENDRY_PACKAGE_CHECK_PACKAGES[@]}"

if ! built=$(scripts/package.sh "$@"); then
  echo "$built"
  exit 1
fi
deb=$(tail -n 1 <<<"$built")
version=$(dpkg-deb -f "$deb" Version)
id=org.tavendry.Tavendry
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

status=0
fail() {
  echo "package check: $*"
  status=1
}

# The network listeners' module, in the program's private library folder.
module=$(cd "$root" && find usr/lib -path '*/tavendry/libtavendry-listeners.so' | head -n 1)
[ -n "$module" ] || fail "no /usr/lib/.../tavendry/libtavendry-listeners.so"
for file in usr/bin/tavendry "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
  "usr/share/icons/hicolor/scalable/apps/$id.svg" usr/share/man/man1/tavendry.1.gz \
  usr/share/doc/tavendry/copyright usr/share/doc/tavendry/changelog.gz; do
  [ -f "$root/$file" ] || fail "/$file is missing"
done
for size in 16 22 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png"
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "no ${size}px icon"
done

dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the shared libraries"
dpkg-deb -f "$deb" Depends | grep -q 'libportaudio2' || fail "Depends lacks PortAudio, which is loaded at run time"
for library in libqt6httpserver6 libqt6websockets6 liblo7; do
  dpkg-deb -f "$deb" Depends | grep -q "$library" || fail "Depends lacks $library, which the listeners' module needs"
done
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$root/appstream.log" 2>&1 ||
  { cat "$root/appstream.log"; fail "the metainfo does not validate"; }

# No errors and no warnings: no tag is accepted.
if ! lintian --fail-on error,warning "$deb" >"$root/lintian.log" 2>&1; then
  cat "$root/lintian.log"
  fail "lintian finds errors or warnings"
fi

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/tavendry.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"

answer=$("$root/usr/bin/tavendry" --version 2>&1) || fail "the installed program fails on --version"
[ "$answer" = "Tavendry $version" ] || fail "the installed program answers '$answer' to --version"

# With the stage display on, the installed program loads its listeners' module from its private folder
# and serves the display (without a display of its own: the offscreen platform).
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -m 700 "$root/run" "$root/work"
printf '[WEB]\nPort=%s\n' "$port" >"$root/work/Fennimark.ini"
(cd "$root/work" && exec env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$root/run" "$root/usr/bin/tavendry" \
  >"$root/run.log" 2>&1) &
clock=$!
served=no
for _ in $(seq 1 100); do
  timeout 2 bash -c "exec 3<>/dev/tcp/127.0.0.1/$port" 2>/dev/null && { served=yes; break; }
  sleep 0.1
done
if [ $served != yes ] || ! grep -q "$root/$module" "/proc/$clock/maps"; then
  cat "$root/run.log"
  fail "the installed program does not serve the stage display from /$module"
fi
kill $clock
wait $clock || true

[ $status -eq 0 ] && echo "$(basename "$deb"): valid, and runs from a throwaway root"
exit $status
