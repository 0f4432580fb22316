#!/usr/bin/env bash
# The whole command as a script or a desktop shortcut runs it: "tavendry --send status", process start to
# exit, against a clock running on a virtual X server; median and p99 of COUNT runs, one every 100 ms as
# a polling script would send them. At the end, the clock's timer (started before) must have counted on.
# usage: bench/remote_roundtrip.sh [BUILD_DIR=build] [COUNT=300]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}") count=${2:-300}
[ -n "${INSIDE_XVFB:-}" ] || exec env INSIDE_XVFB=1 scripts/with-xvfb.sh "$0" "$build" "$count"

work=$(mktemp -d)
trap 'kill $clock 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
tavendry="$build/src/tavendry"
"$tavendry" 2>/dev/null &
clock=$!
for _ in $(seq 1 100); do "$tavendry" --send status >/dev/null 2>&1 && break; sleep 0.1; done
"$tavendry" --send timer >/dev/null && "$tavendry" --send start >/dev/null
started=$(date +%s%N)

for _ in $(seq 1 "$count"); do
  t0=$(date +%s%N)
  "$tavendry" --send status >/dev/null
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000))
  sleep 0.1
done >"$work/us.txt"
timer_ms=$("$tavendry" --send status | sed -n 's/^timer_ms=//p')
wall_ms=$((($(date +%s%N) - started) / 1000000))

sort -n "$work/us.txt" | awk -v timer="$timer_ms" -v wall="$wall_ms" '{ v[NR] = $1 } END {
  printf "tavendry --send status, whole process, %d runs: p50 %.1f ms, p99 %.1f ms, max %.1f ms (meanwhile the timer counted %d ms in %d ms)\n",
    NR, v[int((NR - 1) * 0.5) + 1] / 1000, v[int((NR - 1) * 0.99) + 1] / 1000, v[NR] / 1000, timer, wall
}'
