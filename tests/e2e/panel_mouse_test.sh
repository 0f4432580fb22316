#!/usr/bin/env bash
# With the mouse alone on the shown panel: the STOPWATCH tab switches to timer mode, START runs the
# timer (its digits change on screen), STOP holds them, the CLOCK tab brings the clock back; the
# target's SET and the timer's TIME SET open the time editor, whose keys and OK set the time.
# usage: panel_mouse_test.sh TAVENDRY [SHOTS_DIR]   (run under scripts/with-xvfb.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tavendry=$(realpath "$1")
shots=${2:-}
work=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
printf '[WATCH]\nFormTimeEdtLeft=300\nFormTimeEdtTop=0\n' >Fennimark.ini

"$tavendry" 2>/dev/null &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' >/dev/null || fail "no main window"
sleep 0.5

screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
main_x=$(((${screen%x*} - 300) / 2)) main_y=$(((${screen#*x} - 320) / 2))
digits="172x50+$((main_x + 54))+$((main_y + 116))"  # the face's wide digit window

shot() { import -window root "$work/$1.png"; [ -z "$shots" ] || cp "$work/$1.png" "$shots/"; }
# Mean blue minus mean red of a region: positive where the panel shows its lit blue.
blueness() { convert "$work/$1.png" -crop "$2" -format '%[fx:int(255*(mean.b-mean.r))]' info:; }
same() { [ "$(compare -metric AE "$work/$1.png[$digits]" "$work/$2.png[$digits]" null: 2>&1)" = 0 ]; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; }

shot clock
[ "$(blueness clock 120x30+10+10)" -gt 60 ] || fail "the CLOCK tab is not lit at start"
click 214 25
shot timer
[ "$(blueness timer 120x30+155+10)" -gt 60 ] || fail "the STOPWATCH tab did not light up"
[ "$(blueness timer 60x60+185+62)" -gt 60 ] || fail "STOP is not latched in timer mode"

click 143 92
sleep 1
shot running1
sleep 1
shot running2
[ "$(blueness running2 60x60+113+62)" -gt 60 ] || fail "START did not latch"
same running1 running2 && fail "the timer digits did not change while running"

click 215 92
shot stopped1
sleep 0.6
shot stopped2
same stopped1 stopped2 || fail "the timer digits changed after STOP"

click 72 25
shot back
[ "$(blueness back 120x30+10+10)" -gt 60 ] || fail "the CLOCK tab did not come back"

# The time editor, placed by the settings file at 300,0.
key() { click $((300 + $1 + 32)) $(($2 + 32)); }
target="180x50+15+85"
differs() { [ "$(compare -metric AE "$work/$1.png[$3]" "$work/$2.png[$3]" null: 2>&1)" != 0 ]; }
click 240 122
editor_shown || fail "the target's SET did not open the time editor"
key 522 49                                 # C
key 306 194; key 378 194; key 306 122      # 1 2 4
shot editor
key 523 265                                # OK
editor_shown && fail "OK did not close the time editor"
shot target_set
differs back target_set "$target" || fail "the target time did not change"

click 214 25
shot timer_before
click 142 203
editor_shown || fail "the timer's TIME SET did not open the time editor"
key 450 50                                 # 9
key 523 265
editor_shown && fail "OK did not close the time editor"
shot timer_set
differs timer_before timer_set "$digits" || fail "the timer did not take the edited time"
echo "panel mouse: ok"
