#!/usr/bin/env bash
# The real program ended by SIGINT, SIGTERM and SIGHUP (Ctrl+C, a desktop that logs out, a closed
# terminal), once with the time editor open: each ends it as its close box does, with exit code 0, its
# hot keys free for another program, and its socket and lock file gone. A signal ignored from the start
# (nohup) stays ignored.
# usage: quit_signals_test.sh TAVENDRY XGRAB   (run under scripts/with-xvfb.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tavendry=$(realpath "$1") xgrab=$(realpath "$2")
work=$(mktemp -d)
pid=""
trap 'kill -9 $pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
base="$XDG_RUNTIME_DIR/tavendry-${DISPLAY#:}"

for round in INT TERM HUP TERM-editor; do
  signal=${round%-editor}
  # A shell starts a job in the background with SIGINT ignored, which the clock leaves so: as a terminal
  # would, the job gets every signal's default.
  env --default-signal "$tavendry" 2>"$work/stderr.log" &
  pid=$!
  for _ in $(seq 1 100); do
    timeout 20 "$tavendry" --send status >/dev/null 2>&1 && break
    sleep 0.1
  done
  [ -S "$base.socket" ] && [ -f "$base.lock" ] || fail "$round: no socket or lock at $base"
  "$xgrab" try 0xFFBF 0 && fail "$round: F2 is free while the clock runs"
  if [ "$round" != "$signal" ]; then
    [ "$(timeout 20 "$tavendry" --send key ctrl+kp5)" = tool=editor ] || fail "$round: the editor did not open"
  fi
  kill -s "$signal" "$pid"
  status=0
  timeout 20 tail --pid="$pid" -f /dev/null || fail "$round: still running after SIG$signal"
  wait "$pid" || status=$?
  pid=""
  [ $status = 0 ] || { cat "$work/stderr.log" >&2; fail "$round: exit code $status"; }
  [ ! -e "$base.socket" ] && [ ! -e "$base.lock" ] || fail "$round: left behind: $(ls "$XDG_RUNTIME_DIR")"
  "$xgrab" free 0xFFBF none || fail "$round: F2 is still grabbed"
  "$xgrab" free 0xFFB5 ctrl || fail "$round: Ctrl+keypad 5 is still grabbed"
  grep -q 'LeakSanitizer\|AddressSanitizer' "$work/stderr.log" && { cat "$work/stderr.log" >&2; fail "sanitizer report"; }
done
# Under nohup, SIGHUP leaves the clock running; SIGTERM still ends it.
nohup "$tavendry" >/dev/null 2>"$work/stderr.log" &
pid=$!
for _ in $(seq 1 100); do
  timeout 20 "$tavendry" --send status >/dev/null 2>&1 && break
  sleep 0.1
done
kill -s HUP "$pid"
sleep 0.5
timeout 20 "$tavendry" --send status >/dev/null || fail "nohup: SIGHUP ended the clock"
kill -s TERM "$pid"
status=0
timeout 20 tail --pid="$pid" -f /dev/null || fail "nohup: still running after SIGTERM"
wait "$pid" || status=$?
pid=""
[ $status = 0 ] && [ ! -e "$base.socket" ] || fail "nohup: exit code $status, $(ls "$XDG_RUNTIME_DIR")"
echo "quit signals: ok"
