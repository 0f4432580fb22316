#!/usr/bin/env bash
# The real program worked over OSC: every address answered to its sender (oscsend's lines work as
# written in the README), the state pushed to a feedback target (oscdump) as it changes and as a
# keep-alive, a packet from 127.0.0.2 dropped while only 127.0.0.1 and 127.0.0.3 are allowed, a storm of
# bad packets from 127.0.0.3 while the stopwatch runs (the clock ticks on, other senders are answered, the
# state still goes out), and a port another program holds (one line, the clock runs on).
# usage: osc_test.sh TAVENDRY OSC_CLIENT XCLOSE   (run under scripts/with-xvfb.sh)
set -euo pipefail
tavendry=$(realpath "$1") client=$(realpath "$2") xclose=$(realpath "$3")
work=$(mktemp -d)
pid="" dump="" holder=""
trap 'kill $pid $dump $holder 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/clock.log" ] && sed 's/^/  clock: /' "$work/clock.log" >&2
  exit 1
}

send() { timeout 20 "$tavendry" --send "$@"; }
field() { send status | sed -n "s/^$1=//p"; }
start_clock() {
  "$tavendry" 2>"$work/clock.log" &
  pid=$!
  for _ in $(seq 1 100); do
    send status >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the clock never answered"
}
close_clock() {
  "$xclose" Tavendry || fail "could not ask the main window to close"
  timeout 20 tail --pid="$pid" -f /dev/null || fail "still running after its main window was closed"
  local status=0
  wait "$pid" || status=$?
  [ $status = 0 ] || fail "the clock ended with $status"
  pid=""
}
# osc PATH [ARG...]: the answers to one message from 127.0.0.1, one per line.
osc() { "$client" "$port" "$@"; }
# The timer's value moves on: the clock ticks.
ticks_on() {
  local before after
  before=$(field timer_ms)
  for _ in $(seq 1 50); do
    after=$(field timer_ms)
    [ "$after" != "$before" ] && return 0  # counting down
    sleep 0.1
  done
  fail "the timer stood at $before ms ($1)"
}

port=$("$client" free-port)
feedback=$("$client" free-port)
[ "$port" != "$feedback" ] || feedback=$("$client" free-port)
oscdump -L "$feedback" >feedback.txt 2>/dev/null &
dump=$!
cat >Fennimark.ini <<INI
[OSC]
Port=$port
Allow=127.0.0.1 127.0.0.3
Feedback=127.0.0.1:$feedback
INI
start_clock

# Every address, with the answer it gets.
while IFS='|' read -r address arguments expected; do
  # shellcheck disable=SC2086  # the arguments are separate words
  answer=$(osc "$address" $arguments | tail -n 1) || fail "no answer to $address $arguments"
  [ "$answer" = "$expected" ] || fail "$address $arguments: '$answer', not '$expected'"
done <<'TABLE'
/tavendry/timer||/tavendry/ok s /tavendry/timer
/tavendry/up|i:1|/tavendry/ok s /tavendry/up
/tavendry/down|f:1|/tavendry/ok s /tavendry/down
/tavendry/timer/set|s:00:05:00|/tavendry/ok s /tavendry/timer/set
/tavendry/timer/set|i:90|/tavendry/ok s /tavendry/timer/set
/tavendry/start|T|/tavendry/ok s /tavendry/start
/tavendry/stop|i:1|/tavendry/ok s /tavendry/stop
/tavendry/reset||/tavendry/ok s /tavendry/reset
/tavendry/key|s:f1|/tavendry/ok s /tavendry/key
/tavendry/clock||/tavendry/ok s /tavendry/clock
/tavendry/target/set|s:18:30:00|/tavendry/ok s /tavendry/target/set
/tavendry/remaining|s:hms|/tavendry/ok s /tavendry/remaining
/tavendry/remaining|s:off|/tavendry/ok s /tavendry/remaining
/tavendry/raise||/tavendry/ok s /tavendry/raise
/tavendry/status||/tavendry/ok s /tavendry/status
/tavendry/start||/tavendry/error s start: only in timer mode
/tavendry/timer/set|s:7:00|/tavendry/error s '7:00' is no time: give HH:MM:SS (two to nine hour digits)
/tavendry/key|s:f13|/tavendry/error s unknown key 'f13' (keys: F1 to F6, Ctrl+KP0 to Ctrl+KP9, Ctrl+Left, Ctrl+Right)
/tavendry/start|s:x s:y|/tavendry/error s /tavendry/start takes at most one argument
TABLE
[ "$(field target)" = 18:30:00 ] || fail "target-set did not reach the clock"
# Stand-by opens the audio input in the background: the command is answered at once; where there is no
# input, the error box shows at the clock once the open has failed, and is closed.
send timer >/dev/null
answer=$(osc /tavendry/standby | tail -n 1) || fail "no answer to /tavendry/standby"
[ "$answer" = "/tavendry/ok s /tavendry/standby" ] || fail "/tavendry/standby: $answer"
box=""
for _ in $(seq 1 140); do
  for w in $(xdotool search --onlyvisible --name '^Tavendry$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" != 300 ] && box=$w
  done
  [ -n "$box" ] && break
  sleep 0.05
done
if [ -n "$box" ]; then
  xdotool windowfocus --sync "$box" key Return
else
  [ "$(field standby)" = yes ] || fail "stand-by neither recorded nor showed an error"
fi
send clock >/dev/null
osc /tavendry/status >status.txt
[ "$(wc -l <status.txt)" = $(($(send status | wc -l) + 1)) ] || fail "status: $(cat status.txt)"
grep -qx '/tavendry/state/mode s clock' status.txt && grep -qx '/tavendry/state/timer/ms i 0' status.txt ||
  fail "status values: $(cat status.txt)"
# A button's release does nothing and is not answered.
status=0
"$client" --wait 500 "$port" /tavendry/timer i:0 >/dev/null || status=$?
[ $status = 3 ] && [ "$(field mode)" = clock ] || fail "a release acted or was answered ($status)"
# The oscsend lines of the README.
oscsend localhost "$port" /tavendry/timer && oscsend localhost "$port" /tavendry/timer/set s 00:05:00 &&
  oscsend localhost "$port" /tavendry/down && oscsend localhost "$port" /tavendry/start i 1 ||
  fail "oscsend"
for _ in $(seq 1 40); do [ "$(field running)" = yes ] && break; sleep 0.05; done
[ "$(field running)" = yes ] && [ "$(field direction)" = down ] || fail "oscsend's commands: $(send status)"
ms=$(field timer_ms)
[ "$ms" -le 300000 ] && [ "$ms" -gt 290000 ] || fail "the countdown from 5:00 stands at $ms"

# oscdump writes a time before each message. The feedback target saw the values at the start and the changes since, the countdown's text among them.
for _ in $(seq 1 40); do grep -q ' /tavendry/state/timer s "00:04:5' feedback.txt && break; sleep 0.05; done
for line in '/tavendry/state/mode s "clock"' '/tavendry/state/mode s "timer"' '/tavendry/state/running i 1' \
  '/tavendry/state/direction s "down"' '/tavendry/state/target s "18:30:00"' '/tavendry/state/tool s "none"' \
  '/tavendry/state/timer s "00:04:5'; do
  grep -qF "$line" feedback.txt || fail "the feedback target never got $line: $(tail -n 20 feedback.txt)"
done
# A keep-alive: all eleven values within six seconds, while only the timer changes.
lines=$(wc -l <feedback.txt)
sleep 6
tail -n +"$((lines + 1))" feedback.txt >later.txt
grep -q ' /tavendry/state/standby i' later.txt && grep -q ' /tavendry/state/remaining s "off"' later.txt ||
  fail "no keep-alive in six seconds: $(cat later.txt)"

# From 127.0.0.2, not in Allow: dropped, unanswered, named once on standard error.
status=0
"$client" --from 127.0.0.2 --wait 1000 "$port" /tavendry/stop >/dev/null || status=$?
[ $status = 3 ] || fail "127.0.0.2 was answered"
[ "$(field running)" = yes ] || fail "127.0.0.2 stopped the timer"
grep -q '^tavendry: OSC: packets from 127.0.0.2 are dropped: it is not in Allow' clock.log ||
  fail "the drop was not named"

# A storm of bad packets from 127.0.0.3 while the countdown runs: the clock ticks on, 127.0.0.1 is
# answered, the feedback target still gets the timer.
# A running timer pushes its value at each of its ten steps a second; in the sanitizer build, sharing the
# machine with another test, a few of them in two seconds show that the feedback goes on.
"$client" --from 127.0.0.3 storm "$port" 6 >storm.txt &
storm=$!
sleep 1
ticks_on "in the storm"
answer=$(osc /tavendry/status | tail -n 1) || fail "no answer in the storm"
[ "$answer" = "/tavendry/ok s /tavendry/status" ] || fail "in the storm: $answer"
lines=$(wc -l <feedback.txt)
sleep 2
pushed=$(tail -n +"$((lines + 1))" feedback.txt | grep -c ' /tavendry/state/timer/ms')
[ "$pushed" -ge 5 ] || fail "the feedback thinned out in the storm: $pushed timer values in 2 s"
wait $storm
grep -q '^sent=[0-9]\{5,\}' storm.txt || fail "the storm was small: $(cat storm.txt)"
grep -q '^tavendry: OSC: 127.0.0.3 sends more than 200 packets a second' clock.log || fail "no rate line"
ticks_on "after the storm"
[ "$(osc /tavendry/stop | tail -n 1)" = "/tavendry/ok s /tavendry/stop" ] || fail "after the storm"
kill -0 "$pid" || fail "the clock is gone"
close_clock
grep -q 'AddressSanitizer\|runtime error' clock.log && fail "sanitizer report"

# A port another program holds: one line, and the clock runs on.
kill "$dump"
wait "$dump" 2>/dev/null || true
dump=""
oscdump "$port" >/dev/null 2>&1 &
holder=$!
sleep 0.3
start_clock
[ "$(grep -c 'OSC' clock.log)" = 1 ] && grep -q "^tavendry: OSC: cannot listen on 127.0.0.1 port $port" clock.log ||
  fail "port held: $(cat clock.log)"
[ "$(send timer)" = ok ] || fail "the clock without its port does not work"
close_clock
echo "osc: ok"
