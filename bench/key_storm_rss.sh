#!/usr/bin/env bash
# Resident memory of the whole program under a long key storm on a virtual X server: random hot-key
# presses at full speed (tests/e2e xstorm: all eighteen keys, NumLock on and off, the tools opened and
# closed by the keys themselves) in bursts of 500, for MINUTES. Samples VmRSS every 5 s and prints the
# figure after the first minute, at the end, the highest after the first minute, and the growth between.
# usage: bench/key_storm_rss.sh [BUILD_DIR=build] [MINUTES=10]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}") minutes=${2:-10}
[ -n "${INSIDE_XVFB:-}" ] || exec env INSIDE_XVFB=1 scripts/with-xvfb.sh "$0" "$build" "$minutes"

rss_kb() { awk '/VmRSS/ { print $2 }' "/proc/$1/status"; }
work=$(mktemp -d)
trap 'kill $clock $storm 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

"$build/src/tavendry" 2>/dev/null &
clock=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' >/dev/null
sleep 1
echo "start: $(rss_kb $clock) kB"
(
  seed=1
  while [ ! -e "$work/stop" ]; do
    "$build/tests/e2e/xstorm" 500 $seed >/dev/null
    echo $seed >"$work/bursts"
    seed=$((seed + 1))
  done
) &
storm=$!

end=$(($(date +%s) + minutes * 60)) first_minute=$(($(date +%s) + 60))
after_minute="" highest=0 samples=0
while [ "$(date +%s)" -lt "$end" ]; do
  sleep 5
  kill -0 $clock 2>/dev/null || { echo "the clock ended during the storm"; exit 1; }
  rss=$(rss_kb $clock)
  samples=$((samples + 1))
  if [ "$(date +%s)" -ge "$first_minute" ]; then
    [ -n "$after_minute" ] || after_minute=$rss
    [ "$rss" -gt "$highest" ] && highest=$rss
  fi
done
touch "$work/stop"
wait $storm 2>/dev/null || true
storm=""
last=$(rss_kb $clock)
echo "after the first minute: $after_minute kB; at the end ($minutes min): $last kB; highest after the first minute: $highest kB"
echo "growth after the first minute: $((last - after_minute)) kB over $((minutes - 1)) min ($samples samples)"
echo "presses: $(($(cat "$work/bursts") * 500))"
