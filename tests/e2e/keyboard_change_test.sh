#!/usr/bin/env bash
# The keyboard changes under the running program, and the hot keys follow: NumLock moved to another
# modifier (xmodmap), F2 moved to another key (xmodmap), two pairs of our own keys swapped and restored
# (xmodmap), then another layout (setxkbmap). After each change the keys work with their new codes and lock
# masks, and the codes and masks they had are free again.
# usage: keyboard_change_test.sh TAVENDRY XGRAB   (run under scripts/with-xvfb.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tavendry=$(realpath "$1") xgrab=$(realpath "$2")
work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
printf '[WATCH]\nFormTimeEdtLeft=300\nFormTimeEdtTop=0\n' >Fennimark.ini

# The panel lies at 0,0: its STOPWATCH tab is lit in timer mode.
timer_tab_lit() {
  import -window root "$work/shot.png"
  [ "$(convert "$work/shot.png" -crop 120x30+155+10 -format '%[fx:int(255*(mean.b-mean.r))]' info:)" -gt 60 ]
}
wait_mode() {  # wait_mode timer|clock
  for _ in $(seq 1 20); do
    if timer_tab_lit; then [ "$1" = timer ] && return 0; else [ "$1" = clock ] && return 0; fi
    sleep 0.1
  done
  return 1
}
# The time editor opens on Ctrl+keypad 5 and closes on F6, NumLock on and off.
editor_round() {  # editor_round WHEN
  set_numlock on || fail "NumLock did not come on ($1)"
  xdotool key ctrl+KP_5
  wait_editor yes || fail "Ctrl+keypad 5 with NumLock on did not open the time editor ($1)"
  xdotool key F6
  wait_editor no || fail "F6 did not close the time editor ($1)"
  set_numlock off || fail "NumLock did not go off ($1)"
  xdotool key ctrl+KP_Begin
  wait_editor yes || fail "Ctrl+keypad 5 with NumLock off did not open the time editor ($1)"
  xdotool key F6
  wait_editor no || fail "F6 did not close the time editor ($1)"
}
mode_round() {  # mode_round WHEN
  xdotool key F2
  wait_mode timer || fail "F2 did not switch to timer mode ($1)"
  xdotool key F1
  wait_mode clock || fail "F1 did not switch back to clock mode ($1)"
}
# Waits until the program has grabbed KEYSYM with MASK (the grab is taken anew after a change).
wait_held() {  # wait_held KEYSYM MASK
  for _ in $(seq 1 40); do
    "$xgrab" try "$1" "$2" 2>/dev/null || return 0
    sleep 0.05
  done
  return 1
}

"$tavendry" 2>"$work/stderr.log" &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' >/dev/null || fail "no main window"
sleep 0.5
mode_round "before any change"
editor_round "before any change"

# NumLock moves from mod2 (16) to mod3 (32).
xmodmap -e 'clear mod2' -e 'add mod3 = Num_Lock'
wait_held 0xFFB5 $((4 | 32)) || fail "Ctrl+keypad 5 is not grabbed with the new NumLock modifier"
editor_round "NumLock on mod3"
"$xgrab" try 0xFFB5 $((4 | 16)) || fail "Ctrl+keypad 5 is still grabbed with the old NumLock modifier"

# F2 moves from key code 68 to 96, where F12 was (and F12 to 68).
xmodmap -e 'keycode 68 = F12' -e 'keycode 96 = F2'
wait_held 0xFFBF 0 || fail "F2 is not grabbed on its new key"
mode_round "F2 on another key"
"$xgrab" try 0xFFC9 0 || fail "F2's old key (now F12) is still grabbed"

# Two of our keys swap places, F1 with F2 (key codes 67 and 68), and so do keypad 5 and keypad 8 (84 and
# 80), with F2 and F12 back on their keys first: at once every key works on its new code, and again once
# the map is restored. The keypad keys are checked in the target's editor: it opens on Ctrl+keypad 5, F3
# clears it, Ctrl+keypad 8 and 5 type 85 seconds.
target_round() {  # target_round WHEN
  xdotool key ctrl+KP_5
  wait_editor yes || fail "Ctrl+keypad 5 did not open the time editor ($1)"
  xdotool key F3 ctrl+KP_8 ctrl+KP_5 F6
  wait_editor no || fail "F6 did not close the time editor ($1)"
  "$tavendry" --send status | grep -qx 'target_ms=85000' ||
    fail "the target is not the 85 s typed with keypad 8 and 5 ($1): $("$tavendry" --send status | tr '\n' ' ')"
  "$tavendry" --send target-set 00:00:00 >/dev/null
}
xmodmap -e 'keycode 68 = F2' -e 'keycode 96 = F12'
for mapping in swapped restored; do
  if [ $mapping = swapped ]; then
    xmodmap -e 'keycode 67 = F2' -e 'keycode 68 = F1' -e 'keycode 84 = KP_Up KP_8' -e 'keycode 80 = KP_Begin KP_5'
  else
    xmodmap -e 'keycode 67 = F1' -e 'keycode 68 = F2' -e 'keycode 80 = KP_Up KP_8' -e 'keycode 84 = KP_Begin KP_5'
  fi
  sleep 0.3  # the program reads of the change
  mode_round "F1 and F2 $mapping"
  target_round "keypad 5 and 8 $mapping"
  for key in "0xFFBE 0" "0xFFBF 0" "0xFFB5 4" "0xFFB8 4"; do  # F1, F2, Ctrl+keypad 5 and 8
    # shellcheck disable=SC2086
    "$xgrab" try $key && fail "key $key is not grabbed ($mapping)"
  done
done

# Another layout: a whole new keyboard map, NumLock back on mod2, F2 back on its key.
setxkbmap -layout de
wait_held 0xFFB5 $((4 | 16)) || fail "Ctrl+keypad 5 is not grabbed with NumLock on mod2 after setxkbmap"
wait_held 0xFFBF 0 || fail "F2 is not grabbed after setxkbmap"
mode_round "layout de"
editor_round "layout de"
"$xgrab" try 0xFFC9 0 || fail "F12 is grabbed after setxkbmap"

kill -0 "$pid" || fail "the program ended"
echo "keyboard changes: ok"
