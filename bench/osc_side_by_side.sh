#!/usr/bin/env bash
# The clock with its OSC endpoint beside the same clock without it, each program on an X server of its
# own, all four started together so that every comparison is of the same round:
#   clock mode, OSC on and idle (a port, nothing coming in, no feedback target)   beside  OSC off
#   timer mode running, OSC on with one feedback target taking the pushed state   beside  OSC off
# For each: processor time (% of a core, from the scheduler's account of all threads) and wake-ups per
# second (voluntary context switches of all threads); per run and the medians of the differences. The
# feedback target is oscdump writing to /dev/null, a process of its own (not counted).
#
# usage: bench/osc_side_by_side.sh [BUILD_DIR=build] [SECONDS=30] [RUNS=5]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}") seconds=${2:-30} runs=${3:-5}
client="$build/tests/remote/osc/osc_client"
for program in "$build/src/tavendry" "$client"; do
  [ -x "$program" ] || { echo "missing $program" >&2; exit 1; }
done
command -v oscdump >/dev/null || { echo "oscdump is missing (liblo-tools)" >&2; exit 1; }

source bench/lib.sh

names=(clock_off clock_osc timer_off timer_feedback)
declare -A display_of
for name in "${names[@]}"; do
  new_server "$name"
  display_of[$name]=$display
  DISPLAY=$display xdotool mousemove 1279 799
  mkdir -p "$work/$name"
done
results="$work/results"
: >"$results"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
for run in $(seq 1 "$runs"); do
  port=$("$client" free-port)
  sink=$("$client" free-port)
  printf '[OSC]\nPort=%s\n' "$port" >"$work/clock_osc/Fennimark.ini"
  printf '[OSC]\nPort=%s\nFeedback=127.0.0.1:%s\n' "$((port + 1))" "$sink" >"$work/timer_feedback/Fennimark.ini"
  oscdump "$sink" >/dev/null 2>&1 &
  dump=$!
  declare -A pid_of
  for name in "${names[@]}"; do
    (cd "$work/$name" && DISPLAY=${display_of[$name]} exec "$build/src/tavendry" 2>/dev/null) &
    pid_of[$name]=$!
  done
  for name in timer_off timer_feedback; do
    for _ in $(seq 1 100); do
      DISPLAY=${display_of[$name]} "$build/src/tavendry" --send timer >/dev/null 2>&1 && break
      sleep 0.1
    done
    DISPLAY=${display_of[$name]} "$build/src/tavendry" --send start >/dev/null
  done
  sleep 3
  measure_round "$run" "$seconds" "${names[@]}"
  load=$(cut -d' ' -f1 /proc/loadavg)
  for name in "${names[@]}"; do kill "${pid_of[$name]}"; done
  kill "$dump"
  wait "${pid_of[@]}" "$dump" 2>/dev/null || true
  awk -v run="$run" -v load="$load" '$1 == run { e = $6 - $5; cpu[$2] = 100 * $3 / 1e9 / e; wake[$2] = $4 / e }
    END { printf "run %d (load %s): clock mode: OSC idle %.3f%% %.1f/s, off %.3f%% %.1f/s; timer running: feedback %.3f%% %.1f/s, off %.3f%% %.1f/s\n",
      run, load, cpu["clock_osc"], wake["clock_osc"], cpu["clock_off"], wake["clock_off"],
      cpu["timer_feedback"], wake["timer_feedback"], cpu["timer_off"], wake["timer_off"] }' "$results"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
# Medians of the per-run differences (on - off): processor time in % of a core, wake-ups a second.
median() { sort -g | awk '{ v[NR] = $1 } END { printf "%+.3f (%+.3f to %+.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
difference() {  # difference ON OFF COLUMN: per run, ON's figure less OFF's (3: processor time, 4: wake-ups)
  awk -v on="$1" -v off="$2" -v column="$3" '{ e = $6 - $5; f = column == 3 ? 100 * $3 / 1e9 / e : $4 / e }
    $2 == on { a[$1] = f } $2 == off { b[$1] = f } END { for (r in a) print a[r] - b[r] }' "$results"
}
echo "clock mode, OSC on and idle - off, median over $runs runs: $(difference clock_osc clock_off 3 | median) % of a core, $(difference clock_osc clock_off 4 | median) wake-ups/s"
echo "timer running, one feedback target - OSC off: $(difference timer_feedback timer_off 3 | median) % of a core, $(difference timer_feedback timer_off 4 | median) wake-ups/s"
