# shellcheck shell=bash
# Shared by the side-by-side benchmarks: a scratch folder that goes at the end with the X servers started
# in it, and the per-process figures read from /proc. Source it after `set -euo pipefail`.

work=$(mktemp -d)
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# new_server NAME: an X server on a display it picks itself; sets $display.
new_server() {
  local fifo="$work/$1.displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  servers+=($!)
  read -r number <"$fifo"
  # shellcheck disable=SC2034  # read by the caller
  display=":$number"
}

# Processor time in ns of all threads, from the scheduler's own account (finer than the 10 ms ticks of
# /proc/PID/stat, which a clock at half a per cent of a core would hardly move).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d\n", n }'; }
peak_kb() { awk '/VmHWM/ { print $2 }' "/proc/$1/status"; }
# per_thread PID: "tid name voluntary-switches", one line a thread.
per_thread() {
  for task in /proc/"$1"/task/*; do
    echo "${task##*/} $(tr ' ' _ <"$task/comm") $(awk '/^voluntary/ { print $2 }' "$task/status")"
  done 2>/dev/null
}
# wakeups_between NAME: the voluntary switches of the threads alive at the end, since the start (or since
# their birth); a pool thread that ends between the two takes its count with it either way.
wakeups_between() {
  awk 'NR == FNR { before[$1] = $3; next } { n += $3 - ($1 in before ? before[$1] : 0) } END { print n + 0 }' \
    "$work/$1.threads0" "$work/$1.threads1"
}

# round_extra PID: more figures for the end of each line measure_round writes, " A B"; none unless the
# script defines its own.
round_extra() { :; }
# median: the median of the numbers on standard input, one a line.
median() {
  sort -n | awk '{ v[NR] = $1 } END { printf "%.0f\n", NR == 0 ? 0 : NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# measure_round RUN SECONDS NAME...: measures each running program pid_of[NAME] for SECONDS and appends
# "RUN NAME processor-ns wake-ups t0 t1" and round_extra's figures to $results, one line a program, and
# "RUN NAME ns" to $results.seconds, the median of the processor time a second (each second's sample
# divided by the time it really took, which a late sample stretches); leaves each program's
# threads at the start and the end in $work/NAME.threads0 and .threads1, and the times of the start and
# the end in t0 and t1. On a virtual machine a second now and then costs every program several times its
# usual (the host's doing, seen in the floors alike): the median second leaves those out, the whole round
# does not.
# shellcheck disable=SC2154  # pid_of and results are the calling script's
measure_round() {
  local run=$1 seconds=$2 name pid second now sampled before
  shift 2
  declare -A cpu0 last
  for name in "$@"; do
    cpu0[$name]=$(cpu_ns "${pid_of[$name]}")
    last[$name]=${cpu0[$name]}
    per_thread "${pid_of[$name]}" >"$work/$name.threads0"
    : >"$work/$name.seconds"
  done
  t0=$(date +%s.%N)
  before=$t0
  for ((second = 1; second <= seconds; second++)); do
    sleep "$(awk -v t0="$t0" -v s="$second" -v now="$(date +%s.%N)" 'BEGIN { d = t0 + s - now; printf "%.3f", d > 0 ? d : 0 }')"
    sampled=$(date +%s.%N)
    for name in "$@"; do
      now=$(cpu_ns "${pid_of[$name]}")
      awk -v ns=$((now - last[$name])) -v a="$before" -v b="$sampled" 'BEGIN { printf "%.0f\n", ns / (b - a) }' \
        >>"$work/$name.seconds"
      last[$name]=$now
    done
    before=$sampled
  done
  t1=$(date +%s.%N)
  for name in "$@"; do
    pid=${pid_of[$name]}
    per_thread "$pid" >"$work/$name.threads1"
    echo "$run $name $(($(cpu_ns "$pid") - cpu0[$name])) $(wakeups_between "$name") $t0 $t1$(round_extra "$pid")" >>"$results"
    echo "$run $name $(median <"$work/$name.seconds")" >>"$results.seconds"
  done
}
