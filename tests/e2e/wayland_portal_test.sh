#!/usr/bin/env bash
# The clock in a Wayland session: a headless weston with XWayland, a private session bus, and a stand-in
# for the desktop portal (portal_standin.py). With no portal the X11 grabs serve the keys and one line
# says so; a portal that appears is used: the keys are bound by their ids with their preferred triggers,
# listed after binding, and each of the 18 activated works the clock while another window has the focus.
# The portal going away hands the keys back to the X11 grabs, and its return binds them again. A portal
# that never answers delays neither start-up nor the ticks; one that offers no global shortcuts, a user
# who declines, and shortcuts the desktop refuses are each said in one line. Last, Qt on Wayland itself
# (no X11 grabs at all) gets its keys from the portal the same way.
# usage: wayland_portal_test.sh TAVENDRY XCLOSE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tavendry=$(realpath "$1") xclose=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
python=/usr/bin/python3  # the interpreter that python3-dbus and python3-gi are installed for
work=$(mktemp -d)
weston_pid="" bus_pid="" standin_pid="" pid="" other_pid=""
cleanup() {
  kill $pid $standin_pid $other_pid 2>/dev/null || true
  kill $bus_pid $weston_pid 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
fail() {
  echo "FAIL: $*" >&2
  for log in clock portal standin weston; do
    [ -f "$work/$log.log" ] && sed "s/^/  $log: /" "$work/$log.log" | tail -n 40 >&2
  done
  exit 1
}

# A session of its own: runtime folder, compositor, XWayland, message bus.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
backend=headless
weston --help 2>&1 | grep -q 'headless-backend.so' && backend=headless-backend.so
weston --backend=$backend --socket=tavendry-wayland --xwayland --idle-time=0 --width=1280 --height=800 \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 1 100); do
  grep -q 'xserver listening on display' "$work/weston.log" && break
  kill -0 $weston_pid 2>/dev/null || fail "weston ended"
  sleep 0.1
done
x_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)
[ -n "$x_display" ] || fail "weston started no XWayland"
export WAYLAND_DISPLAY=tavendry-wayland DISPLAY=$x_display XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM

start_private_bus "$work"
export DBUS_SESSION_BUS_ADDRESS=$bus_address

standin_start() {  # standin_start ARGS...: the stand-in portal, once it owns the portal's name
  "$python" "$here/portal_standin.py" --log "$work/portal.log" "$@" >"$work/standin.log" 2>&1 &
  standin_pid=$!
  for _ in $(seq 1 100); do
    grep -q ready "$work/standin.log" && return 0
    kill -0 $standin_pid 2>/dev/null || break
    sleep 0.05
  done
  fail "the stand-in portal did not start"
}
standin_stop() {
  kill "$standin_pid"
  wait "$standin_pid" 2>/dev/null || true
  standin_pid=""
}
activate() {
  dbus-send --session --print-reply=literal --dest=org.tavendry.PortalStandIn / \
    org.tavendry.PortalStandIn.Activate "string:$1" | grep -q true || fail "the portal has no $1 bound"
}

send() { timeout 20 "$tavendry" --send "$@"; }
field() { send status | sed -n "s/^$1=//p"; }
expect() {  # expect FIELD VALUE WHAT: the field takes the value within 5 s
  for _ in $(seq 1 100); do
    [ "$(field "$1")" = "$2" ] && return 0
    sleep 0.05
  done
  fail "$3: $1 is $(field "$1"), not $2"
}
press() {  # press ID FIELD VALUE: the shortcut activated through the portal does what it should
  activate "$1"
  expect "$2" "$3" "$1"
}
# The lines the clock said about its hot keys since it started.
said() { grep -c "$1" "$work/clock.log" || true; }
wait_said() {  # wait_said PATTERN COUNT: the clock has said such a line COUNT times, within 15 s
  for _ in $(seq 1 300); do
    [ "$(said "$1")" -ge "$2" ] && return 0
    sleep 0.05
  done
  fail "the clock did not say \"$1\" (${2}x)"
}
start_clock() {  # start_clock [VAR=VALUE...]
  env "$@" "$tavendry" 2>"$work/clock.log" &
  pid=$!
  for _ in $(seq 1 100); do
    send status >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the clock never answered"
}
stop_clock() {  # the main window's close box (through XWayland); the clock ends with 0
  "$xclose" Tavendry || fail "could not ask the main window to close"
  local status=0
  timeout 20 tail --pid="$pid" -f /dev/null || fail "still running after its main window was closed"
  wait "$pid" || status=$?
  pid=""
  [ $status = 0 ] || fail "the clock ended with $status"
  if grep -q 'LeakSanitizer\|AddressSanitizer\|runtime error' "$work/clock.log"; then fail "sanitizer report"; fi
}
# A key pressed on XWayland's keyboard reaches the clock through its X11 grab.
x11_key_works() {  # x11_key_works KEY FIELD VALUE
  xdotool key "$1"
  expect "$2" "$3" "$1 through the X11 grab"
}
seconds_of_day() { IFS=: read -r h m s <<<"$1"; echo $((10#$h * 3600 + 10#$m * 60 + 10#${s%%.*})); }

portal_line='^tavendry: the desktop.s global-shortcuts portal serves the hot keys'

# No portal on the bus: the X11 grabs serve, said once.
start_clock
wait_said '^tavendry: no global-shortcuts portal' 1
grep -q "X11 key grabs serve the hot keys, but only while an X11 window has the focus" clock.log ||
  fail "the line does not say what serves the keys"
x11_key_works F2 mode timer
x11_key_works F1 mode clock

# The portal appears: it binds the 18 keys, by id, with description and preferred trigger.
standin_start
wait_said "$portal_line: all 18\$" 1
grep -q '^register org.tavendry.Tavendry$' portal.log || fail "no registration as org.tavendry.Tavendry"
# The same session token every run: a desktop that cannot tell the program keeps its triggers under it.
grep -q '^create-session tavendry$' portal.log || fail "the session token is not the lasting one"
expected="f1 F1|f2 F2|ctrl-kp7 CTRL+KP_7|ctrl-kp8 CTRL+KP_8|ctrl-kp9 CTRL+KP_9|f3 F3|ctrl-kp4 CTRL+KP_4|"
expected+="ctrl-kp5 CTRL+KP_5|ctrl-kp6 CTRL+KP_6|f4 F4|ctrl-kp1 CTRL+KP_1|ctrl-kp2 CTRL+KP_2|ctrl-kp3 CTRL+KP_3|"
expected+="f5 F5|ctrl-kp0 CTRL+KP_0|ctrl-left CTRL+Left|ctrl-right CTRL+Right|f6 F6"
bound=$(sed -n 's/^bind \([^ ]*\) \([^ ]*\) ..*/\1 \2/p' portal.log | paste -sd '|')
[ "$bound" = "$expected" ] || fail "bound: $bound"
[ "$(sed -n '/^bind /,$p' portal.log | grep -c '^list$')" = 1 ] || fail "no ListShortcuts after binding"

# Another window takes the focus; the 18 shortcuts work the clock all the same.
weston-simple-shm >/dev/null 2>&1 &
other_pid=$!
sleep 0.5
press ctrl-left remaining hms
press ctrl-right remaining seconds
press ctrl-kp0 remaining off
press f2 mode timer
press ctrl-kp5 tool editor
for id in ctrl-kp9 f3 ctrl-kp1 ctrl-kp2 ctrl-kp3 ctrl-kp4 ctrl-kp5; do activate $id; done  # 9, C, 1 2 3 4 5
press f6 tool none
[ "$(field timer)" = 01:23:45.0 ] || fail "the editor took $(field timer), not 01:23:45 (9 cleared by C)"
press ctrl-kp2 direction down
press ctrl-kp1 direction up
press ctrl-kp8 running yes
press ctrl-kp9 running no
press ctrl-kp4 timer_ms 0
press ctrl-kp5 tool editor
for id in ctrl-kp9 ctrl-kp8 ctrl-kp0 ctrl-kp7 ctrl-kp0 ctrl-kp6 f1 f1 f2; do activate $id; done
press f6 tool none
[ "$(field timer)" = 98:07:16.0 ] || fail "the editor took $(field timer), not 98:07:06 + 10 s + 10 s - 10 s"
press ctrl-kp5 tool editor
activate f4
now=$(date +%H:%M:%S)
press f6 tool none
difference=$(($(seconds_of_day "$(field timer)") - $(seconds_of_day "$now")))
[ ${difference#-} -le 5 ] || [ ${difference#-} -ge 86395 ] || fail "NOW gave $(field timer) at $now"
press f5 tool calculator
press f6 tool none
press f1 mode clock
kill $other_pid
other_pid=""

# The portal goes away: one line, and the X11 grabs serve; it comes back: the keys are bound again.
standin_stop
wait_said '^tavendry: the global-shortcuts portal went away: the X11 key grabs serve' 1
x11_key_works F2 mode timer
standin_start
wait_said "$portal_line: all 18\$" 2
press f1 mode clock
[ "$(said '^tavendry: .*portal')" = 4 ] || fail "more lines than events: $(cat clock.log)"
stop_clock
grep -q '^close-session$' portal.log || fail "the clock left its session open"
standin_stop
rm -f portal.log

# A portal that never answers: the clock starts, ticks and takes its X11 keys meanwhile, and says so.
standin_start --mode silent
start_clock
[ "$(send timer)" = ok ] && [ "$(send start)" = ok ] || fail "commands while the portal is silent"
before=$(field timer_ms)
for _ in $(seq 1 50); do [ "$(field timer_ms)" -gt "$before" ] && break; sleep 0.1; done
[ "$(field timer_ms)" -gt "$before" ] || fail "the timer did not tick while the portal was silent"
x11_key_works ctrl+KP_9 running no
wait_said '^tavendry: the desktop portal has not answered in 5 s: the X11 key grabs serve' 1

# It restarts without global shortcuts; then as one whose user declines; then refusing two shortcuts.
standin_stop
standin_start --mode plain
wait_said '^tavendry: the desktop portal offers no global shortcuts' 1
standin_stop
standin_start --mode decline
wait_said '^tavendry: the desktop declined the global shortcuts (cancelled by the user, response 1)' 1
x11_key_works F1 mode clock
standin_stop
standin_start --refuse f3 --refuse ctrl-kp6 --no-registry
wait_said "$portal_line: 16 of 18; it refused F3, Ctrl+KP6 (the X11 key grabs serve those" 1
press f2 mode timer
stop_clock

# Qt on Wayland itself: no X11 grabs at all, the portal serves the keys just the same.
start_clock QT_QPA_PLATFORM=wayland
wait_said "$portal_line: 16 of 18; it refused F3, Ctrl+KP6 (\"tavendry --send key NAME\" presses them)" 1
press f2 mode timer
press ctrl-kp8 running yes
kill "$pid"  # no X11 window to close here
wait "$pid" 2>/dev/null || true
pid=""
echo "wayland portal: ok"
