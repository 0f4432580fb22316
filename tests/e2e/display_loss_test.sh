#!/usr/bin/env bash
# The display goes away under the running program (its X server is killed) while the timer runs and the
# time editor's modal loop is open: the program ends promptly with a message that says so and a non-zero
# exit code, not by a signal (no core dump), and without a sanitizer report.
# usage: display_loss_test.sh TAVENDRY   (run under scripts/with-xvfb.sh, which sets XVFB_PID)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tavendry=$(realpath "$1")
work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
printf '[WATCH]\nFormTimeEdtLeft=300\nFormTimeEdtTop=0\n' >Fennimark.ini
[ -n "${XVFB_PID:-}" ] || fail "no XVFB_PID: run under scripts/with-xvfb.sh"

ulimit -c unlimited 2>/dev/null || true
"$tavendry" 2>"$work/stderr.log" &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' >/dev/null || fail "no main window"
sleep 0.5
xdotool key F2 ctrl+KP_8 ctrl+KP_5  # timer mode, start, the time editor on the timer
timeout 10 xdotool search --sync --onlyvisible --name '^TIME EDITOR$' >/dev/null || fail "no time editor"

start=$(date +%s%N)
kill -KILL "$XVFB_PID"
for _ in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "still running 10 s after the display went away"
elapsed=$((($(date +%s%N) - start) / 1000000))
status=0
wait "$pid" || status=$?
pid=""
echo "ended $elapsed ms after the display went away, exit code $status"
cat "$work/stderr.log"
[ $status -ne 0 ] || fail "exit code 0"
[ $status -lt 128 ] || fail "ended by signal $((status - 128))"
! ls core* >/dev/null 2>&1 || fail "a core dump was written"
grep -qi 'X11\|X server\|display' "$work/stderr.log" || fail "no message about the display"
! grep -q 'Sanitizer' "$work/stderr.log" || fail "sanitizer report"
echo "display loss: ok"
