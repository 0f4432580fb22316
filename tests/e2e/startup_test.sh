#!/usr/bin/env bash
# The real program on a virtual X server: it shows the main window centred and the panel at its stored
# place, leaves the settings file untouched, and ends cleanly (exit 0, and no leak report in the
# sanitizer build) when its main window is closed through the close box.
# usage: startup_test.sh TAVENDRY XCLOSE   (run under scripts/with-xvfb.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tavendry=$(realpath "$1") xclose=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '[WATCH]\r\nFormCntLeft=0x14\r\nFormCntTop=$1E\r\n' >Fennimark.ini
cp Fennimark.ini expected.ini


"$tavendry" 2>"$work/stderr.log" &
pid=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' | head -n 1) || fail "no main window"

# xdotool reports the client area's place; without a window manager that is the window's own place.
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" = 300 ] && [ "$HEIGHT" = 320 ] || fail "main window is ${WIDTH}x$HEIGHT"
[ "$X" = $(((${screen%x*} - 300) / 2)) ] && [ "$Y" = $(((${screen#*x} - 320) / 2)) ] || fail "main window at $X,$Y"

panel_found=no
for w in $(xdotool search --onlyvisible --class tavendry); do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  [ "$WIDTH" = 285 ] && [ "$HEIGHT" = 380 ] && [ "$X" = 20 ] && [ "$Y" = 30 ] && panel_found=yes
done
[ $panel_found = yes ] || fail "no 285x380 panel at 20,30"

"$xclose" Tavendry || fail "could not ask the main window to close"
status=0
timeout 20 tail --pid="$pid" -f /dev/null || fail "still running after its main window was closed"
wait "$pid" || status=$?
[ $status = 0 ] || { cat "$work/stderr.log" >&2; fail "exit code $status"; }
grep -q 'LeakSanitizer\|AddressSanitizer' "$work/stderr.log" && { cat "$work/stderr.log" >&2; fail "sanitizer report"; }
cmp -s Fennimark.ini expected.ini || fail "the settings file changed"
echo "startup: ok"
