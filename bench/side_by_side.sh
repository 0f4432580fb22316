#!/usr/bin/env bash
# The clock beside its floors, each program on an X server of its own, all four started together so that
# every ratio compares figures of the same round:
#   clock mode          tavendry                    beside  bare_timer         (15 ms poll, a time label
#                                                                               over a 260 x 260 picture)
#   timer mode running  tavendry, F2 then Ctrl+KP8  beside  bare_timer tenths  (the same plus a 100 ms
#                                                                               tenths label)
# For each program: processor time (% of a core), wake-ups per second (voluntary context switches of all
# its threads), peak resident memory, threads. Then start-up to the first painted face (clock_probe)
# beside the floor's first painted picture, alternating, on one more server: the time from exec and the
# processor time the process spent until then (less at the mercy of other programs on a busy machine).
# The pointer is parked in a corner of each screen, away from every window: a pointer over the clock
# makes Qt ask the server where it is whenever a control is shown or hidden, which the floor never pays.
#
# With POINTER=over the pointer rests over the middle of each screen instead (over the clock, which opens
# centred, and over the floor's window alike). With SETTINGS=FILE the clocks start with that settings file
# (e.g. one with [WATCH] TICK=second); the floors are unchanged.
#
# usage: [POINTER=parked|over] [SETTINGS=FILE] bench/side_by_side.sh [BUILD_DIR=build] [SECONDS=30] [RUNS=3] [STARTS=10]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}") seconds=${2:-30} runs=${3:-3} starts=${4:-10}
pointer=${POINTER:-parked}
settings=${SETTINGS:+$(realpath "$SETTINGS")}
case $pointer in
  parked) pointer_at=(1279 799) ;;
  over) pointer_at=(640 400) ;;
  *) echo "POINTER is parked or over" >&2; exit 1 ;;
esac
for program in src/tavendry bench/bare_timer bench/clock_probe; do
  [ -x "$build/$program" ] || { echo "missing $build/$program" >&2; exit 1; }
done

source bench/lib.sh

threads() { ls "/proc/$1/task" | wc -l; }
round_extra() { echo " $(peak_kb "$1") $(threads "$1")"; }
names=(clock clock_floor timer timer_floor)
declare -A display_of
for name in "${names[@]}"; do
  new_server "$name"
  display_of[$name]=$display
  DISPLAY=$display xdotool mousemove "${pointer_at[@]}"
done
new_server startup
startup_display=$display

results="$work/results"
: >"$results"
: >"$results.seconds"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start; pointer $pointer${settings:+; settings $settings}"
for run in $(seq 1 "$runs"); do
  declare -A pid_of
  mkdir -p "$work/cwd"
  cd "$work/cwd"
  if [ -n "$settings" ]; then cp "$settings" Fennimark.ini; fi
  DISPLAY=${display_of[clock]} "$build/src/tavendry" 2>/dev/null &
  pid_of[clock]=$!
  DISPLAY=${display_of[timer]} "$build/src/tavendry" 2>/dev/null &
  pid_of[timer]=$!
  DISPLAY=${display_of[clock_floor]} "$build/bench/bare_timer" 2>/dev/null &
  pid_of[clock_floor]=$!
  DISPLAY=${display_of[timer_floor]} "$build/bench/bare_timer" tenths 2>/dev/null &
  pid_of[timer_floor]=$!
  cd - >/dev/null
  DISPLAY=${display_of[timer]} timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' >/dev/null
  sleep 2
  DISPLAY=${display_of[timer]} xdotool key F2 ctrl+KP_8
  DISPLAY=${display_of[timer]} xdotool mousemove "${pointer_at[@]}"
  sleep 2
  measure_round "$run" "$seconds" "${names[@]}"
  load=$(cut -d' ' -f1 /proc/loadavg)
  for mode in clock timer; do
    # Where the wake-ups come from, thread by thread.
    awk -v mode="$mode" -v e="$(echo "$t1 - $t0" | bc)" 'NR == FNR { before[$1] = $3; next }
      ($1 in before) { line = line sprintf(" %s %.1f", $2, ($3 - before[$1]) / e) }
      END { print "  " mode " wake-ups/s by thread:" line }' "$work/$mode.threads0" "$work/$mode.threads1"
  done
  for name in "${names[@]}"; do kill "${pid_of[$name]}"; done
  wait "${pid_of[@]}" 2>/dev/null || true
  awk -v run="$run" -v load="$load" '$1 == run {
      e = $6 - $5; cpu[$2] = 100 * $3 / 1e9 / e; wake[$2] = $4 / e }
    END { printf "run %d (load %s): clock %.2f%% %.1f/s vs floor %.2f%% %.1f/s = %.2f x; timer %.2f%% %.1f/s vs floor %.2f%% %.1f/s = %.2f x\n",
      run, load, cpu["clock"], wake["clock"], cpu["clock_floor"], wake["clock_floor"], cpu["clock"] / cpu["clock_floor"],
      cpu["timer"], wake["timer"], cpu["timer_floor"], wake["timer_floor"], cpu["timer"] / cpu["timer_floor"] }' "$results"
  awk -v run="$run" 'function ratio(a, b) { return b > 0 ? a / b : 0 }
    $1 == run { ms[$2] = $3 / 1e6 }
    END { printf "  the median second: clock %.1f ms vs floor %.1f ms = %.2f x; timer %.1f ms vs floor %.1f ms = %.2f x\n",
      ms["clock"], ms["clock_floor"], ratio(ms["clock"], ms["clock_floor"]),
      ms["timer"], ms["timer_floor"], ratio(ms["timer"], ms["timer_floor"]) }' "$results.seconds"
done

# Start-up: the clock and the floor alternate, so that both meet the same caches and the same load.
starts_file="$work/starts"
: >"$starts_file"
for i in $(seq 0 "$starts"); do
  for program in clock floor; do
    if [ $program = clock ]; then
      command=("$build/bench/clock_probe" startup)
    else
      command=("$build/bench/bare_timer" startup)
    fi
    ms=$(cd "$work/cwd" && DISPLAY=$startup_display python3 -c 'import subprocess, sys, time
t = time.monotonic_ns()
try:
    sys.stdout.write(subprocess.run(sys.argv[1:] + [str(t)], capture_output=True, text=True, timeout=20).stdout)
except subprocess.TimeoutExpired:
    pass' "${command[@]}")
    [ "$i" = 0 ] || echo "$program $ms" >>"$starts_file"  # the first round is cold
  done
done

echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$results" "$starts_file" <<'EOF'
import statistics, sys
results, starts = sys.argv[1], sys.argv[2]
seconds = {}
for line in open(results + ".seconds"):
    run, name, ns = line.split()
    seconds.setdefault(name, []).append(float(ns))
rows = {}
for line in open(results):
    run, name, ticks, wake, t0, t1, peak, threads = line.split()
    e = float(t1) - float(t0)
    rows.setdefault(name, []).append(dict(cpu=100 * int(ticks) / 1e9 / e, wake=int(wake) / e,
                                          rss=int(peak) / 1024, threads=int(threads), run=run))
def spread(values, unit=""):
    return f"{statistics.median(values):.2f}{unit} ({min(values):.2f}-{max(values):.2f})"
def ratios(a, b, key):
    return [x[key] / y[key] for x, y in zip(rows[a], rows[b]) if y[key] > 0]
print(f"\nmedians over {len(rows['clock'])} runs (min-max):")
print(f"{'':22}{'CPU % of a core':>24}{'wake-ups/s':>24}{'peak RSS MB':>24}{'threads':>10}")
for name in ("clock", "clock_floor", "timer", "timer_floor"):
    r = rows[name]
    print(f"{name:22}{spread([x['cpu'] for x in r]):>24}{spread([x['wake'] for x in r]):>24}"
          f"{spread([x['rss'] for x in r]):>24}{statistics.median([x['threads'] for x in r]):>10}")
for mode in ("clock", "timer"):
    floor = mode + "_floor"
    print(f"{mode} mode / its floor, per run: CPU {spread(ratios(mode, floor, 'cpu'), ' x')}, "
          f"wake-ups {spread(ratios(mode, floor, 'wake'), ' x')}, peak RSS {spread(ratios(mode, floor, 'rss'), ' x')}")
    print(f"{mode} mode / its floor, per run, CPU of the median second: "
          f"{spread([x / y for x, y in zip(seconds[mode], seconds[floor]) if y > 0], ' x')}")
times, cpu = {}, {}
for line in open(starts):
    fields = line.split()
    if len(fields) != 3:
        continue
    times.setdefault(fields[0], []).append(float(fields[1]))
    cpu.setdefault(fields[0], []).append(float(fields[2]))
if times:
    for what, values in (("time", times), ("processor time", cpu)):
        c, f = values["clock"], values["floor"]
        print(f"start-up to the first painted face, {what}: clock {spread(c, ' ms')}, floor {spread(f, ' ms')}, "
              f"ratio of medians {statistics.median(c) / statistics.median(f):.2f} x over {len(c)} warm starts each")
EOF
