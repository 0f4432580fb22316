#!/usr/bin/env bash
# Whole-process figures of the clock on a virtual X server:
#   - processor time over SECONDS in clock mode, side by side with bare_timer (a Qt program whose only work
#     is a 15 ms timer): the floor every 15 ms tick pays here;
#   - peak resident memory of both;
#   - start-up to the first painted face, median of RUNS warm starts.
# usage: bench/whole_process.sh [BUILD_DIR=build] [SECONDS=60] [RUNS=10]
#   MODE=timer measures the processor time with the timer running (F2, then Ctrl+keypad 8, as an operator
#   would press them; START_KEYS= leaves it stopped) beside a floor that also repaints a tenths digit.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}") seconds=${2:-60} runs=${3:-10}
mode=${MODE:-clock}
[ -n "${INSIDE_XVFB:-}" ] || exec env INSIDE_XVFB=1 MODE="$mode" scripts/with-xvfb.sh "$0" "$build" "$seconds" "$runs"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
peak_kb() { awk '/VmHWM/ { print $2 }' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$build/src/tavendry" 2>/dev/null &
clock=$!
# In timer mode the floor also repaints a tenths digit ten times a second, as any running stopwatch must.
floor_mode=""
[ "$mode" = timer ] && floor_mode=tenths
"$build/bench/bare_timer" $floor_mode 2>/dev/null &
bare=$!
sleep 3
if [ "$mode" = timer ]; then
  xdotool key F2 ${START_KEYS-ctrl+KP_8}
  sleep 1
  label="timer mode running"
else
  label="clock mode"
fi
c0=$(cpu_ticks $clock) b0=$(cpu_ticks $bare) t0=$(date +%s.%N)
sleep "$seconds"
c1=$(cpu_ticks $clock) b1=$(cpu_ticks $bare) t1=$(date +%s.%N)
clock_kb=$(peak_kb $clock) bare_kb=$(peak_kb $bare)
kill $clock $bare
wait 2>/dev/null || true

awk -v c=$((c1 - c0)) -v b=$((b1 - b0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" -v label="$label" -v floor="${floor_mode:+ with tenths}" 'BEGIN {
  e = t1 - t0; cp = 100 * c / hz / e; bp = 100 * b / hz / e
  printf "processor time over %.1f s: %s %.2f %% of a core, bare 15 ms timer%s %.2f %%, ratio %.2f\n", e, label, cp, floor, bp, (bp > 0 ? cp / bp : 0)
}'
echo "peak resident memory: clock $((clock_kb / 1024)) MB, bare 15 ms timer $((bare_kb / 1024)) MB"

times=()
for _ in $(seq 0 "$runs"); do
  times+=("$(python3 -c 'import subprocess, sys, time
t = time.monotonic_ns()
sys.stdout.write(subprocess.run([sys.argv[1], "startup", str(t)], capture_output=True, text=True).stdout)' \
    "$build/bench/clock_probe" | cut -d' ' -f1)")
done
# The first start is cold (files not yet cached); the rest are warm.
printf '%s\n' "${times[@]:1}" | sort -n | awk -v cold="${times[0]}" '{ v[NR] = $1 } END {
  printf "start-up to the first painted face: cold %.1f ms; warm median %.1f ms, max %.1f ms over %d runs\n", cold, v[int((NR + 1) / 2)], v[NR], NR }'
