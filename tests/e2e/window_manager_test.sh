#!/usr/bin/env bash
# The real program under a real window manager (openbox): a settings file from a larger desk still puts
# every window on screen; the main window can be neither resized nor maximised, nor grow full screen; the
# time editor's frame offers a close box but neither minimise nor maximise, and a minimise request sent
# to it leaves the clock shown and the next opening normal; the control panel survives Alt+F4 and a
# close request; the program ends through its main window's close box with exit code 0.
# usage: window_manager_test.sh TAVENDRY XCLOSE   (run under scripts/with-xvfb.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tavendry=$(realpath "$1") xclose=$(realpath "$2")
work=$(mktemp -d)
wm="" pid=""
trap 'kill $pid $wm 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
printf '[WATCH]\nFormMainLeft=2147483647\nFormMainTop=2147483647\nFormCntLeft=40000\nFormCntTop=100\n' >Fennimark.ini
printf 'FormTimeEdtLeft=300\nFormTimeEdtTop=100\n' >>Fennimark.ini

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"

"$tavendry" 2>"$work/stderr.log" &
pid=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' | head -n 1) || fail "no main window"
panel=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry control panel$' | head -n 1) ||
  fail "no control panel"
sleep 0.5

screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
on_screen() {  # on_screen WINDOW NAME: the client area lies wholly on the screen
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "${screen%x*}" ] && [ $((Y + HEIGHT)) -le "${screen#*x}" ] ||
    fail "$2 at $X,$Y (${WIDTH}x$HEIGHT) is not on the ${screen} screen"
}
on_screen "$main" "the main window"
on_screen "$panel" "the control panel"

state() { xprop -id "$1" WM_STATE | awk '/window state:/ { print $3 }'; }
size() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo "${WIDTH}x$HEIGHT"; }

# The main window keeps its one size: its frame offers no resize and no maximise, and a request for
# either leaves it as it was.
main_size=$(size "$main")
actions=$(xprop -id "$main" _NET_WM_ALLOWED_ACTIONS)
case $actions in *RESIZE* | *MAXIMIZE*) fail "the main window's frame offers: $actions" ;; esac
"$xclose" --maximise Tavendry || fail "could not ask for the main window to be maximised"
xdotool windowsize "$main" 900 700
sleep 0.5
[ "$(size "$main")" = "$main_size" ] || fail "the main window went from $main_size to $(size "$main")"
xprop -id "$main" _NET_WM_STATE | grep -q MAXIMIZED && fail "the main window is maximised"

xdotool key ctrl+KP_5
wait_editor yes || fail "Ctrl+keypad 5 did not open the time editor"
sleep 0.3
ed=$(editor)
actions=$(xprop -id "$ed" _NET_WM_ALLOWED_ACTIONS)
case $actions in *MINIMIZE* | *MAXIMIZE*) fail "the editor's frame offers: $actions" ;; esac
case $actions in *CLOSE*) ;; *) fail "the editor's frame has no close box: $actions" ;; esac

xdotool windowminimize "$ed"
sleep 0.5
[ "$(state "$main")" = Normal ] || fail "minimising the editor left the main window $(state "$main")"
[ "$(state "$panel")" = Normal ] || fail "minimising the editor left the panel $(state "$panel")"
[ "$(state "$ed")" = Normal ] || fail "the editor stayed $(state "$ed")"
xdotool key F6
wait_editor no || fail "F6 did not close the time editor"
xdotool key ctrl+KP_5
wait_editor yes || fail "the time editor did not open a second time"
sleep 0.3
[ "$(state "$(editor)")" = Normal ] || fail "the second opening of the editor is $(state "$(editor)")"
xdotool key F6
wait_editor no || fail "F6 did not close the time editor the second time"

# The panel refuses Alt+F4 and the window manager's close request.
xdotool windowactivate --sync "$panel" 2>/dev/null || true
xdotool key alt+F4
"$xclose" 'Tavendry control panel' || fail "could not ask the panel to close"
sleep 0.5
xdotool search --onlyvisible --name '^Tavendry control panel$' >/dev/null || fail "the panel was closed"
kill -0 "$pid" 2>/dev/null || fail "the program ended with its panel"

# Full screen, the window manager keeps to the main window's one size: no more than the whole window.
"$xclose" --fullscreen Tavendry || fail "could not ask for the main window full screen"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" -le 300 ] && [ "$HEIGHT" -le 320 ] || fail "full screen, the main window is ${WIDTH}x$HEIGHT"

"$xclose" Tavendry || fail "could not ask the main window to close"
status=0
timeout 20 tail --pid="$pid" -f /dev/null || fail "still running after its main window was closed"
wait "$pid" || status=$?
pid=""
[ $status = 0 ] || { cat "$work/stderr.log" >&2; fail "exit code $status"; }
grep -q 'LeakSanitizer\|AddressSanitizer' "$work/stderr.log" && { cat "$work/stderr.log" >&2; fail "sanitizer report"; }
echo "window manager: ok"
