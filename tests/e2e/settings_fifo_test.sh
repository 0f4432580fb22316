#!/usr/bin/env bash
# A Fennimark.ini that is no regular file (here a named pipe that nobody writes) reads as a missing one:
# the program starts with its windows at their default places instead of waiting on the pipe, and ends
# cleanly when its main window is closed.
# usage: settings_fifo_test.sh TAVENDRY XCLOSE   (run under scripts/with-xvfb.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tavendry=$(realpath "$1") xclose=$(realpath "$2")
work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
mkfifo Fennimark.ini

"$tavendry" 2>"$work/stderr.log" &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' >/dev/null || fail "no main window"
"$xclose" Tavendry || fail "could not ask the main window to close"
timeout 20 tail --pid="$pid" -f /dev/null || fail "still running after its main window was closed"
status=0
wait "$pid" || status=$?
pid=""
[ $status = 0 ] || { cat "$work/stderr.log" >&2; fail "exit code $status"; }
[ -p Fennimark.ini ] || fail "the pipe was replaced"
echo "settings pipe: ok"
