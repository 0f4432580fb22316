#!/usr/bin/env bash
# A key storm: thousands of random hot-key presses at full speed (all eighteen keys, NumLock switched on
# and off between them) into the clock, its time editor and, once F5 opens it, its calculator. Every press
# must reach the panel; afterwards the program is alive and its seconds advance, no message box is left
# open unless an action failed by the rules, the panel is in clock or timer mode with no tool open,
# exactly one of start, stop and stand-by is latched, the timer's display shows its value, and the
# program ends cleanly without a sanitizer report.
# The presses come in BURSTS bursts of PRESSES each; between two bursts every press must have arrived and
# the timer display must show its value. A failure names the seed that replays it.
# usage: key_storm_test.sh STORM_PROBE XSTORM [BURSTS] [PRESSES] [SEED]   (run under scripts/with-xvfb.sh)
set -euo pipefail
probe=$(realpath "$1") xstorm=$(realpath "$2")
bursts=${3:-60} presses=${4:-500} seed=${5:-$RANDOM}
work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
printf '[WATCH]\nFormTimeEdtLeft=300\nFormTimeEdtTop=0\nFormDentLeft=0\nFormDentTop=0\n' >Fennimark.ini
fail() {
  echo "FAIL: $* (seed $seed)" >&2
  tail -n 40 "$work/stderr.log" >&2 || true
  exit 1
}

mkfifo commands
"$probe" <commands >answers 2>stderr.log &
pid=$!
exec 3>commands
# ask COMMAND: the probe's answer to COMMAND.
ask() {
  local before
  before=$(wc -l <answers)
  echo "$1" >&3
  for _ in $(seq 1 200); do
    [ "$(wc -l <answers)" -gt "$before" ] && { tail -n 1 answers; return 0; }
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    sleep 0.05
  done
  fail "no answer to $1"
}
field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"; }

timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' >/dev/null || fail "no main window"
sleep 0.5

# wait_delivered N: every one of N presses reaches the panel, however long the tools' modal loops take.
wait_delivered() {
  for _ in $(seq 1 600); do
    state=$(ask state)
    [ "$(field delivered "$state")" -ge "$1" ] && break
    sleep 0.2
  done
  [ "$(field delivered "$state")" = "$1" ] || fail "$1 presses sent, $(field delivered "$state") delivered"
}

start=$(date +%s)
sent=0
for burst in $(seq 1 "$bursts"); do
  # A storm tool that fails (a key missing from the keyboard map as it starts) ends the test here, rather
  # than cutting the storm short unseen.
  count=$("$xstorm" "$presses" $((seed * 1000 + burst)) 2>"$work/xstorm.err") ||
    fail "xstorm failed in burst $burst: $(cat "$work/xstorm.err")"
  sent=$((sent + count))
  wait_delivered "$sent"
  # Between bursts, whatever is open: the timer's display shows its value.
  [ "$(field matches "$state")" = 1 ] ||
    fail "after burst $burst the timer shows $(field display "$state") for $(field timer_ms "$state") ms"
done
echo "storm of $sent presses (seed $seed) handled in $(($(date +%s) - start)) s"

# Close what the storm left open: message boxes of failed actions (only those the rules allow), then
# the tools, through their OK key.
for _ in $(seq 1 30); do
  state=$(ask state)
  if [ "$(field boxes "$state")" != 0 ]; then
    texts=$(ask boxes)
    echo "message boxes left open: $texts"
    grep -Eqv 'is not a valid integer value|takes times up to 99:59:59|audio|input device' <<<"${texts// | /$'\n'}" &&
      fail "a message box no rule explains: $texts"
    ask closeboxes >/dev/null
  elif [ "$(field tool "$state")" != none ]; then
    xdotool key F6
  else
    break
  fi
  sleep 0.3
done

state=$(ask state)
echo "after the storm: $state"
case "$(field context "$state")" in 0 | 1) ;; *) fail "input context $(field context "$state")" ;; esac
[ "$(field tool "$state")" = none ] || fail "a tool is still open"
[ "$(field boxes "$state")" = 0 ] || fail "a message box is still open"
latched=$(($(field start "$state") + $(field stop "$state") + $(field standby "$state")))
[ $latched = 1 ] || fail "$latched of start, stop and stand-by are latched"
[ "$(field matches "$state")" = 1 ] || fail "the timer shows $(field display "$state") for $(field timer_ms "$state") ms"
IFS=, read -r _ _ editor calculator <<<"$(field contexts "$state")"
[ "$editor" -gt 0 ] || fail "the storm never reached the time editor"
if [ "$(field calculator "$state")" = seen ]; then
  [ "$calculator" -gt 0 ] || fail "the calculator was shown outside its input context"
  echo "the storm reached the calculator"
else
  echo "no calculator window came up (F5 opens none yet)"
fi

first=$(field clock "$state")
sleep 1.5
[ "$(field clock "$(ask state)")" != "$first" ] || fail "the seconds stand still at $first"

ask quit >/dev/null
status=0
timeout 30 tail --pid="$pid" -f /dev/null || fail "still running after quit"
wait "$pid" || status=$?
pid=""
[ $status = 0 ] || fail "exit code $status"
! grep -q 'Sanitizer\|runtime error' stderr.log || fail "sanitizer report"
echo "key storm: ok"
