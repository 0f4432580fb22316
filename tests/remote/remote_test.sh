#!/usr/bin/env bash
# The real program worked by tavendry --send: no clock running is an error of its own; timer, start and
# status (the value grows); Ctrl+keypad 5 answers once the editor is shown and F6 closes it; the target
# time; a word with a dash after the command is its argument; requests too long, not UTF-8, half a line,
# a flood of connections, sixty clients that hang on: each answered or dropped while the timer ticks on
# and good requests are answered; every message on standard error carries the program's name; a failing action's text reaches the sender and the
# clock's error box; a second start raises the first and leaves one clock; a hot key held by another
# program is named on standard error; the display named with its screen number (":N.0") is the same
# clock; a Wayland session runs through XWayland and says so, and says in one line which way the hot keys
# come; off X11 there are no hot keys, said once, and --send still works.
# usage: remote_test.sh TAVENDRY REMOTE_POKE XCLOSE XGRAB   (run under scripts/with-xvfb.sh)
set -euo pipefail
tavendry=$(realpath "$1") poke=$(realpath "$2") xclose=$(realpath "$3") xgrab=$(realpath "$4")
work=$(mktemp -d)
pid="" holder=""
trap 'kill $pid $holder 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/clock.log" ] && sed 's/^/  clock: /' "$work/clock.log" >&2
  exit 1
}

send() { timeout 20 "$tavendry" --send "$@"; }
field() { send status | sed -n "s/^$1=//p"; }
editor_shown() { xdotool search --onlyvisible --name '^TIME EDITOR$' >/dev/null 2>&1; }
clock_windows() { xdotool search --onlyvisible --name '^Tavendry$' 2>/dev/null | wc -l; }
start_clock() {  # start_clock [VAR=VALUE...]: the clock in the background, its standard error in clock.log
  env "$@" "$tavendry" 2>"$work/clock.log" &
  pid=$!
  for _ in $(seq 1 100); do
    send status >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the clock never answered"
}
close_clock() {
  "$xclose" Tavendry || fail "could not ask the main window to close"
  local status=0
  timeout 20 tail --pid="$pid" -f /dev/null || fail "still running after its main window was closed"
  wait "$pid" || status=$?
  [ $status = 0 ] || fail "the clock ended with $status"
  if grep -q 'LeakSanitizer\|AddressSanitizer\|runtime error' "$work/clock.log"; then fail "sanitizer report"; fi
  if grep -qv '^tavendry: ' "$work/clock.log"; then fail "a message without the program's name"; fi
  pid=""
}
# The timer value grows past what it was: the clock ticks.
ticks_on() {
  local before after
  before=$(field timer_ms)
  for _ in $(seq 1 50); do
    after=$(field timer_ms)
    [ "$after" -gt "$before" ] && return 0
    sleep 0.1
  done
  fail "the timer stood at $before ms ($1)"
}

# No clock: exit 2 and one line that says so.
status=0
"$tavendry" --send status >out.txt 2>err.txt || status=$?
[ $status = 2 ] || fail "--send without a clock exited $status"
grep -q '^tavendry: no clock runs on this display' err.txt || fail "no-clock message: $(cat err.txt)"
[ "$(wc -l <err.txt)" = 1 ] || fail "more than one line: $(cat err.txt)"
# A malformed command needs no clock to be told so.
status=0
"$tavendry" --send timer-set 7:00 2>err.txt || status=$?
[ $status = 1 ] && grep -q "is no time" err.txt || fail "malformed command: $status $(cat err.txt)"
# A word that begins with "-": the command's argument after --send COMMAND, else an unknown option; each
# named whole in one plain line.
status=0
"$tavendry" --send timer-set -00:00:01 2>err.txt || status=$?
[ $status = 1 ] && [ "$(cat err.txt)" = "tavendry: '-00:00:01' is no time: give HH:MM:SS (two to nine hour digits)" ] ||
  fail "an argument with a dash: $status $(cat err.txt)"
status=0
"$tavendry" -00:00:01 2>err.txt || status=$?
[ $status = 1 ] && [ "$(cat err.txt)" = "tavendry: unknown option '-00:00:01' (tavendry --help lists the options)" ] ||
  fail "an unknown option: $status $(cat err.txt)"

# Another client holds F3 before the clock starts.
"$xgrab" hold 0xFFC0 any >"$work/holder.out" &
holder=$!
for _ in $(seq 1 40); do grep -q held "$work/holder.out" && break; sleep 0.05; done
start_clock
timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' >/dev/null || fail "no main window"
grep -q '^tavendry: another program holds these hot keys.*: F3 ' clock.log || fail "F3 held was not named"
[ "$(grep -c 'hot keys' clock.log)" = 1 ] || fail "hot keys named more than once"
kill "$holder"
holder=""

[ "$(send timer)" = ok ] || fail "timer"
[ "$(send start)" = ok ] || fail "start"
[ "$(field mode)" = timer ] && [ "$(field running)" = yes ] || fail "status after start: $(send status)"
ticks_on "after start"

# The editor: the command answers while it is open.
[ "$(send key ctrl+kp5)" = tool=editor ] || fail "Ctrl+keypad 5 did not answer tool=editor"
for _ in $(seq 1 40); do editor_shown && break; sleep 0.05; done
editor_shown || fail "the editor is not on screen"
[ "$(field tool)" = editor ] || fail "status does not see the editor"
status=0
send start 2>err.txt || status=$?
[ $status = 1 ] && grep -q 'editor is open' err.txt || fail "start inside the editor: $status $(cat err.txt)"
send key f3 >/dev/null && send key ctrl+kp1 >/dev/null && send key ctrl+kp2 >/dev/null && send key f6 >/dev/null ||
  fail "keys inside the editor"
for _ in $(seq 1 40); do editor_shown || break; sleep 0.05; done
editor_shown && fail "F6 did not close the editor"
[ "$(field tool)" = none ] || fail "status still sees a tool"
ms=$(field timer_ms)
[ "$ms" -ge 12000 ] && [ "$ms" -lt 20000 ] || fail "the timer did not take 00:00:12 ($ms ms)"
ticks_on "after the editor"

# Bad requests, each answered or dropped; the timer ticks on and the next request is answered.
answer=$(head -c 2000 /dev/zero | tr '\0' x | "$poke")
[[ $answer == $'error\trequest longer than 1024 bytes' ]] || fail "long request: $answer"
ticks_on "after a long request"
answer=$(printf 'key f\xff\xfe\n' | "$poke")
[[ $answer == $'error\tthe request is no UTF-8 text' ]] || fail "not UTF-8: $answer"
ticks_on "after bytes that are no UTF-8"
printf 'stat' | "$poke" >half.txt &
half=$!
sleep 0.3
ticks_on "while a client sits on half a line"
[ "$(field mode)" = timer ] || fail "no answer while a client sits on half a line"
wait $half
[[ $(cat half.txt) == $'error\tno whole request line in time' ]] || fail "half a line: $(cat half.txt)"
"$poke" flood 100 >flood.txt
grep -q '^busy=[1-9]' flood.txt || fail "a flood was not turned away: $(cat flood.txt)"
ticks_on "after a flood"
[ "$(send status | wc -l)" = 17 ] || fail "status after the flood"
# Sixty clients that hang on (half a line, bytes that are no UTF-8, a line too long), each reopened as
# soon as it is closed, cannot keep good requests out; junk and long lines are closed for what they
# are, not at the deadline for a whole line.
"$poke" hang 60 5 >hang.txt &
hanger=$!
for _ in $(seq 1 100); do grep -q hanging hang.txt && break; sleep 0.05; done
grep -q hanging hang.txt || fail "the hanging clients did not connect"
for _ in 1 2 3; do
  [ "$(field mode)" = timer ] || fail "a good request among clients that hang on"
done
wait $hanger
grep -q $'^junk\terror\tthe request is no UTF-8 text\t' hang.txt &&
  grep -q $'^oversize\terror\trequest longer than 1024 bytes\t' hang.txt || fail "junk and long lines: $(cat hang.txt)"
if grep -qE $'^(junk|oversize)\t.*no whole request line' hang.txt; then fail "junk waited: $(cat hang.txt)"; fi
ticks_on "after clients that hang on"

# The target time.
[ "$(send clock)" = ok ] || fail "clock"
[ "$(send target-set 12:34:56)" = ok ] || fail "target-set"
[ "$(field target)" = 12:34:56 ] && [ "$(field target_ms)" = 45296000 ] || fail "status after target-set"
[ "$(field mode)" = clock ] || fail "mode after clock"

# A failing action: its text is the command's failure, and the clock shows it in its box as well.
send timer >/dev/null && send timer-set 100:40:39 >/dev/null || fail "timer-set 100:40:39"
status=0
send key ctrl+kp5 2>err.txt || status=$?
[ $status = 1 ] && [ "$(cat err.txt)" = "tavendry: The time editor takes times up to 99:59:59 (two hour digits); 100:40:39 is longer. Set it with the time calculator instead." ] ||
  fail "a failing action: $status $(cat err.txt)"
box=""
for _ in $(seq 1 40); do
  for w in $(xdotool search --onlyvisible --name '^Tavendry$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" != 300 ] && box=$w
  done
  [ -n "$box" ] && break
  sleep 0.05
done
[ -n "$box" ] || fail "no error box at the clock"
[ "$(field mode)" = timer ] || fail "no answer while the error box is open"
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 1 40); do [ "$(clock_windows)" = 1 ] && break; sleep 0.05; done
[ "$(clock_windows)" = 1 ] || fail "the error box did not close"
send clock >/dev/null

# A second start hands over and leaves one clock.
status=0
timeout 20 "$tavendry" 2>second.txt || status=$?
[ $status = 0 ] || fail "the second start exited $status"
grep -q 'already runs' second.txt || fail "the second start said: $(cat second.txt)"
[ "$(clock_windows)" = 1 ] || fail "$(clock_windows) clock windows"
kill -0 "$pid" || fail "the first clock is gone"
# The same display named with its screen number is the same clock.
[ "$(DISPLAY=$DISPLAY.0 send status | sed -n 's/^mode=//p')" = clock ] || fail "--send on $DISPLAY.0 found no clock"
status=0
DISPLAY=$DISPLAY.0 timeout 20 "$tavendry" 2>second.txt || status=$?
[ $status = 0 ] && grep -q 'already runs' second.txt || fail "a start on $DISPLAY.0: $status $(cat second.txt)"
[ "$(clock_windows)" = 1 ] || fail "$(clock_windows) clock windows after a start on $DISPLAY.0"

socket=$(ls "$XDG_RUNTIME_DIR"/tavendry-*.socket)
[ "$(stat -c %a "$socket")" = 700 ] || [ "$(stat -c %a "$socket")" = 600 ] || fail "socket mode $(stat -c %a "$socket")"
close_clock
[ -z "$(ls "$XDG_RUNTIME_DIR"/tavendry-* 2>/dev/null)" ] || fail "left behind: $(ls "$XDG_RUNTIME_DIR")"

# A Wayland session with XWayland: the clock runs on X11 and says what its keys can do.
start_clock XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-test
grep -q '^tavendry: a Wayland session: the clock runs through XWayland' clock.log || fail "no Wayland line"
# Which way the hot keys come (here no desktop portal answers) is one line of its own.
for _ in $(seq 1 100); do grep -q '^tavendry: .*portal' clock.log && break; sleep 0.05; done
[ "$(grep -c '^tavendry: .*portal' clock.log)" = 1 ] || fail "not one line on the hot keys' way: $(cat clock.log)"
timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' >/dev/null || fail "not on X11"
xdotool key F2
for _ in $(seq 1 40); do [ "$(field mode)" = timer ] && break; sleep 0.05; done
[ "$(field mode)" = timer ] || fail "F2 did not reach the clock through XWayland"
close_clock

# Off X11: no system-wide keys, said once; commands still work.
QT_QPA_PLATFORM=offscreen "$tavendry" 2>"$work/clock.log" &
pid=$!
for _ in $(seq 1 100); do send status >/dev/null 2>&1 && break; sleep 0.1; done
grep -q '^tavendry: no system-wide hot keys (the windows are on "offscreen", the hot keys need "xcb")' clock.log ||
  fail "no line about the missing hot keys"
[ "$(send key f2)" = ok ] && [ "$(field mode)" = timer ] || fail "key F2 off X11"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
echo "remote: ok"
