#!/usr/bin/env bash
# Two clocks side by side, each on an X server of its own, started together, that differ only in their
# settings file: BASE_SETTINGS beside OTHER_SETTINGS (an empty file for none). Both count down in timer
# mode from COUNTDOWN (HH:MM:SS, default 00:00:40, set through --send) and are measured for SECONDS of it,
# two seconds after the start. With the on-air cues on in OTHER_SETTINGS and SECONDS 30, the countdown
# runs through the amber and red warnings (WARNAT=60, DANGERAT=10) and ends before zero.
# For each run: processor time (% of a core, the scheduler's account of all threads) and wake-ups per
# second of both, and OTHER / BASE; at the end the medians of the ratios (min-max).
#
# usage: bench/settings_side_by_side.sh BASE_SETTINGS OTHER_SETTINGS [BUILD_DIR=build] [SECONDS=30] [RUNS=5]
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { sed -n '2,/^$/p' "$0" | sed 's/^# \{0,1\}//'; exit 1; }
declare -A settings_of=([base]=$(realpath "$1") [other]=$(realpath "$2"))
build=$(realpath "${3:-build}") seconds=${4:-30} runs=${5:-5}
countdown=${COUNTDOWN:-00:00:40}
clock="$build/src/tavendry"
[ -x "$clock" ] || { echo "missing $clock" >&2; exit 1; }

source bench/lib.sh

names=(base other)
declare -A display_of
for name in "${names[@]}"; do
  new_server "$name"
  display_of[$name]=$display
  DISPLAY=$display xdotool mousemove 1279 799  # parked, away from the clock
done

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
results="$work/results"
: >"$results"
for run in $(seq 1 "$runs"); do
  declare -A pid_of
  for name in "${names[@]}"; do
    mkdir -p "$work/$name"
    cp "${settings_of[$name]}" "$work/$name/Fennimark.ini"
    (cd "$work/$name" && DISPLAY=${display_of[$name]} exec "$clock" 2>/dev/null) &
    pid_of[$name]=$!
  done
  for name in "${names[@]}"; do
    DISPLAY=${display_of[$name]} timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' >/dev/null
  done
  sleep 1
  for command in timer "timer-set $countdown" down start; do
    for name in "${names[@]}"; do
      # shellcheck disable=SC2086  # the command and its argument are two words
      DISPLAY=${display_of[$name]} "$clock" --send $command >/dev/null
    done
  done
  sleep 2
  measure_round "$run" "$seconds" "${names[@]}"
  load=$(cut -d' ' -f1 /proc/loadavg)
  for name in "${names[@]}"; do kill "${pid_of[$name]}"; done
  wait "${pid_of[@]}" 2>/dev/null || true
  awk -v run="$run" -v load="$load" '$1 == run { e = $6 - $5; cpu[$2] = 100 * $3 / 1e9 / e; wake[$2] = $4 / e }
    END { printf "run %d (load %s): base %.3f%% %.1f/s, other %.3f%% %.1f/s: other / base %.3f x CPU, %.3f x wake-ups\n",
      run, load, cpu["base"], wake["base"], cpu["other"], wake["other"], cpu["other"] / cpu["base"], wake["other"] / wake["base"] }' "$results"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
# median COLUMN: the median of the ratios in that column (min-max).
ratios=$(awk '{ e = $6 - $5; cpu[$1, $2] = $3 / e; wake[$1, $2] = $4 / e; runs[$1] }
  END { for (r in runs) print cpu[r, "other"] / cpu[r, "base"], wake[r, "other"] / wake[r, "base"] }' "$results")
median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.3f x (%.3f-%.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
echo "median over $runs runs, other / base: CPU $(cut -d' ' -f1 <<<"$ratios" | median), wake-ups $(cut -d' ' -f2 <<<"$ratios" | median)"
