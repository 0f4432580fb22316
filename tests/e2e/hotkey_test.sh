#!/usr/bin/env bash
# The real program with real key events (xdotool): F2 and Ctrl+keypad 5 open the time editor, Ctrl+keypad
# digits type into it and F6 closes it; the same with NumLock off; keys held by other X clients (wholly, or
# in one modifier state only) do not stop the other keys and leave no partial grab behind, and a key the
# keyboard lacks is said to be missing; a held key's repeats type nothing into the editor it opened; once
# the other client lets go and the keyboard has the key again, both are taken within seconds; when the
# program has ended through its main window's close box (exit code 0), its keys are free again.
# usage: hotkey_test.sh TAVENDRY XGRAB XCLOSE   (run under scripts/with-xvfb.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tavendry=$(realpath "$1") xgrab=$(realpath "$2") xclose=$(realpath "$3")
work=$(mktemp -d)
holders="" pid=""
trap 'kill $pid $holders 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
printf '[WATCH]\nFormTimeEdtLeft=300\nFormTimeEdtTop=0\n' >Fennimark.ini

screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
digits="172x50+$(((${screen%x*} - 300) / 2 + 54))+$(((${screen#*x} - 320) / 2 + 116))"
shot() { import -window root "$work/$1.png"; }
differs() { [ "$(compare -metric AE "$work/$1.png[$digits]" "$work/$2.png[$digits]" null: 2>&1)" != 0 ]; }

# Before the program starts, other clients hold F3 (0xFFC0) in every modifier state and F4 (0xFFC1) only
# with NumLock (modifier mask 16).
hold() {  # hold KEYSYM MASK NAME
  "$xgrab" hold "$1" "$2" >"$work/$3.out" &
  holders="$holders $!"
  for _ in $(seq 1 40); do grep -q held "$work/$3.out" && return 0; sleep 0.05; done
  return 1
}
hold 0xFFC0 any f3 || fail "the other client could not hold F3"
f3_holder=$!
hold 0xFFC1 16 f4 || fail "the other client could not hold F4 with NumLock"
# The keyboard has no F5 (key code 71).
xmodmap -e 'keycode 71 ='

"$tavendry" 2>"$work/stderr.log" &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' >/dev/null || fail "no main window"
sleep 0.5
grep -q 'another program holds these hot keys, which do not reach the clock: F3, F4; the keyboard has no key for these hot keys: F5 (' \
  "$work/stderr.log" || fail "the keys not had are not told apart: $(cat "$work/stderr.log")"

xdotool key F2
sleep 0.3
shot timer_mode
for round in numlock_on numlock_off; do
  if [ $round = numlock_off ]; then
    set_numlock off || fail "NumLock did not go off"
    five=KP_Begin one=KP_End two=KP_Next  # 1 and 3
  else
    set_numlock on || fail "NumLock did not come on"
    five=KP_5 one=KP_1 two=KP_2
  fi
  xdotool key "ctrl+$five"
  wait_editor yes || fail "Ctrl+keypad 5 did not open the time editor ($round)"
  xdotool key "ctrl+$one" "ctrl+$two"
  sleep 0.2
  xdotool key F6
  wait_editor no || fail "F6 did not close the time editor ($round)"
  sleep 0.2
  shot "set_$round"
done
differs timer_mode set_numlock_on || fail "the timer did not take the time typed with NumLock on"
differs set_numlock_on set_numlock_off || fail "the timer did not take the time typed with NumLock off"

# F4 could be had only in part: none of it stays held, so plain F4 is free for anyone while we run.
"$xgrab" try 0xFFC1 0 || fail "a partial grab of F4 was left behind"

# F1 goes back to clock mode, though F3 before it was another client's.
xdotool key F1
sleep 0.3
shot clock_mode
differs set_numlock_off clock_mode || fail "F1 did not switch back to clock mode"

# Ctrl+keypad 5 held for two seconds opens the target's editor once; its repeats type nothing there.
target() { "$tavendry" --send status | sed -n 's/^target_ms=//p'; }
target_before=$(target)
set_numlock on || fail "NumLock did not come on"
xdotool keydown ctrl+KP_5
sleep 2
xdotool keyup ctrl+KP_5
wait_editor yes || fail "the held Ctrl+keypad 5 did not open the time editor"
xdotool key F6
wait_editor no || fail "F6 did not close the time editor"
[ "$(target)" = "$target_before" ] || fail "the held key's repeats typed into the editor: target $(target) ms"

# The other client lets go of F3 and the keyboard has F5 again: the keys are taken at the next try.
kill "$f3_holder"
xmodmap -e 'keycode 71 = F5'
for _ in $(seq 1 150); do
  [ "$(grep -c 'can be had now and reaches the clock' "$work/stderr.log")" = 2 ] && break
  sleep 0.1
done
grep -q 'the hot key F3 can be had now' "$work/stderr.log" || fail "F3 was not taken once free"
grep -q 'the hot key F5 can be had now' "$work/stderr.log" || fail "F5 was not taken once on the keyboard"
"$xgrab" try 0xFFC0 0 && fail "F3 is said to be taken but is free"
"$xgrab" try 0xFFC2 0 && fail "F5 is said to be taken but is free"

"$xclose" Tavendry || fail "could not ask the main window to close"
timeout 20 tail --pid="$pid" -f /dev/null || fail "still running after its main window was closed"
status=0
wait "$pid" || status=$?
pid=""
[ $status = 0 ] || { cat "$work/stderr.log" >&2; fail "exit code $status"; }
for key in "0xFFBF none" "0xFFBE none" "0xFFB5 ctrl" "0xFF53 ctrl"; do  # F2, F1, keypad 5, Right
  # shellcheck disable=SC2086
  "$xgrab" free $key || fail "key $key is still held after the program ended"
done
echo "hot keys: ok"
