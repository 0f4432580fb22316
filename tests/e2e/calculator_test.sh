#!/usr/bin/env bash
# The time calculator in the real program, by real key events alone (keys) or by the mouse alone (mouse).
#   keys:  timer mode; F5 opens the calculator; Ctrl+keypad digits, F1 "+", F2 "-", Ctrl+Right the seconds
#          page, F5 "=", F6 OK; the timer display then shows the answer.
#   mouse: clock mode; the panel's TIME CALC key opens it; digit keys, "+", "-", the seconds page, "=", a
#          click on a sign cell of the list, OK; the target time then shows the answer.
# Either way the display is then compared with the same time set through the time editor: the pixels
# must be the same, so the calculator handed over exactly that text.
# usage: calculator_test.sh TAVENDRY keys|mouse [SHOTS_DIR]   (run under scripts/with-xvfb.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tavendry=$(realpath "$1") how=$2 shots=${3:-}
work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
# The calculator's client area at 150,225 and the editor's at 300,0; the panel stays at 0,0.
printf '[WATCH]\nFormDentLeft=150\nFormDentTop=225\nFormTimeEdtLeft=300\nFormTimeEdtTop=0\n' >Fennimark.ini

shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
wait_shown() {  # wait_shown TITLE yes|no
  for _ in $(seq 1 60); do
    if shown "$1"; then [ "$2" = yes ] && return 0; else [ "$2" = no ] && return 0; fi
    sleep 0.05
  done
  return 1
}
calc='^時間電卓$' editor='^TIME EDITOR$'
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
timer_digits="172x50+$(((${screen%x*} - 300) / 2 + 54))+$(((${screen#*x} - 320) / 2 + 116))"
target_text="180x50+15+85"
shot() { import -window root "$work/$1.png"; [ -z "$shots" ] || cp "$work/$1.png" "$shots/$how-$1.png"; }
same() { [ "$(compare -metric AE "$work/$1.png[$3]" "$work/$2.png[$3]" null: 2>&1)" = 0 ]; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.15; }

"$tavendry" 2>"$work/stderr.log" &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' >/dev/null || fail "no main window"
sleep 0.5

if [ "$how" = keys ]; then
  region=$timer_digits
  xdotool key F2
  sleep 0.3
  shot before
  xdotool key F5
  wait_shown "$calc" yes || fail "F5 did not open the calculator"
  keypad() { for digit in "$@"; do xdotool key "ctrl+KP_$digit"; done; }
  keypad 1 0 0 0 0        # 01:00:00
  xdotool key F1          # +
  keypad 3 0 0 0          # 00:30:00
  xdotool key F2          # -
  xdotool key ctrl+Right  # the seconds page
  keypad 9 0              # 90 seconds
  xdotool key F5          # =
  sleep 0.2
  shot calculator
  xdotool key F6
  wait_shown "$calc" no || fail "F6 did not close the calculator"
  sleep 0.3
  shot answered
  # The same time through the time editor: 01:28:30.
  xdotool key ctrl+KP_5
  wait_shown "$editor" yes || fail "Ctrl+keypad 5 did not open the time editor"
  xdotool key F3
  keypad 0 1 2 8 3 0
  xdotool key F6
  wait_shown "$editor" no || fail "F6 did not close the time editor"
else
  region=$target_text
  shot before
  click 143 342  # the panel's TIME CALC key
  wait_shown "$calc" yes || fail "the TIME CALC key did not open the calculator"
  # Keys of the time page: page at 512,9 of the window, the keypad at 0,35 of the page.
  time_key() { click $((150 + 512 + $1 + 32)) $((225 + 9 + 35 + $2 + 32)); }
  seconds_key() { click $((150 + 512 + 1 + $1 + 32)) $((225 + 9 + 35 + $2 + 32)); }
  digit() {  # digit PAGE_KEY D: the digit keys stand alike on both pages, 3 px lower on the seconds page
    local d=$2 x y
    if [ "$d" = 0 ]; then x=294 y=303; else x=$((294 + 72 * ((d - 1) % 3))) y=$((87 + 72 * ((9 - d) / 3))); fi
    if [ "$1" = seconds ]; then y=$((y + 3)); fi
    "${1}_key" $x $y
  }
  for d in 1 0 0 0 0; do digit time "$d"; done
  time_key 332 -17               # + (136 x 65 at 296,15)
  for d in 3 0 0 0; do digit time "$d"; done
  time_key 474 -17               # -
  click $((150 + 512 + 88)) $((225 + 9 + 439))  # 秒数入力
  for d in 9 0; do digit seconds "$d"; done
  seconds_key 509 233            # =
  # The sign cell of the third line (list at 10,8; header and lines 40 high; indicator 20 wide).
  click $((150 + 10 + 20 + 27)) $((225 + 8 + 40 + 2 * 40 + 20))
  sleep 0.2
  shot calculator
  click $((150 + 964 + 68)) $((225 + 496 + 29))  # OK
  wait_shown "$calc" no || fail "OK did not close the calculator"
  sleep 0.3
  shot answered
  # The same time through the time editor: 01:31:30.
  click 240 122  # the target's SET
  wait_shown "$editor" yes || fail "the target's SET did not open the time editor"
  editor_key() { click $((300 + $1 + 32)) $(($2 + 32)); }
  editor_key 522 49  # C
  for d in 0 1 3 1 3 0; do
    if [ "$d" = 0 ]; then editor_key 306 266; else
      editor_key $((306 + 72 * ((d - 1) % 3))) $((50 + 72 * ((9 - d) / 3)))
    fi
  done
  editor_key 523 265  # OK
  wait_shown "$editor" no || fail "OK did not close the time editor"
fi
sleep 0.3
shot edited
same before answered "$region" && fail "the display did not take the calculator's answer"
same answered edited "$region" || fail "the display does not show the answer the editor gives"
grep -q 'AddressSanitizer\|runtime error' "$work/stderr.log" && { cat "$work/stderr.log" >&2; fail "sanitizer report"; }
echo "calculator $how: ok"
