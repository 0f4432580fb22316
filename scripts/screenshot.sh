#!/usr/bin/env bash
# screenshot.sh PROGRAM OUTPUT.png SECONDS: starts PROGRAM on $DISPLAY, saves the screen after SECONDS,
# then ends PROGRAM.
set -euo pipefail
program=$1 out=$2 seconds=$3
"$program" &
pid=$!
sleep "$seconds"
import -window root "$out"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
