#!/usr/bin/env bash
# Processor time of the whole clock in clock mode with the stand-by's capture running, side by side with
# the same clock that never went into stand-by. Each clock runs on a virtual X server of its own; both
# record from ALSA's default device, which a private ALSA configuration makes a FIFO that fifo_feeder
# (tests/e2e) fills with a -20 dBFS sine in real time. Both get the same clicks on the panel (timer tab, clock tab);
# only the first also gets the stand-by key in between.
# usage: bench/standby_cpu.sh [BUILD_DIR=build] [SECONDS=30] [ROUNDS=5]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}") seconds=${2:-30} rounds=${3:-5}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Processor time of a process, all its threads, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }

free_display() {
  for n in $(seq 150 250); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ] && [ -z "${taken[$n]:-}" ]; then
      taken[$n]=1
      echo ":$n"
      return
    fi
  done
}
declare -A taken

# start_clock NAME: a display, a HOME with the FIFO device, a working directory, the clock; sets
# display_NAME and pid_NAME.
start_clock() {
  local name=$1 display home dir
  display=$(free_display)
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  home=$work/$name/home dir=$work/$name/dir
  mkdir -p "$home" "$dir" "$work/$name/run"
  chmod 700 "$work/$name/run"
  mkfifo "$home/capture.fifo"
  printf 'pcm.!default {\n  type file\n  slave.pcm "null"\n  file "/dev/null"\n  infile "%s"\n  format "raw"\n}\n' \
    "$home/capture.fifo" >"$home/.asoundrc"
  printf '[WATCH]\nFormCntLeft=0\nFormCntTop=0\n[Main]\nInputDevNo=0\n' >"$dir/Fennimark.ini"
  "$build/tests/e2e/fifo_feeder" "$home/capture.fifo" -20 &
  pids+=($!)
  (cd "$dir" && exec env HOME="$home" XDG_RUNTIME_DIR="$work/$name/run" DISPLAY="$display" "$build/src/tavendry" 2>/dev/null) &
  pids+=($!)
  printf -v "display_$name" '%s' "$display"
  printf -v "pid_$name" '%s' "$!"
}

click() { DISPLAY=$1 xdotool mousemove "$2" "$3" click 1; sleep 0.3; }
reading_fifo() { local n=0 fd; for fd in /proc/"$1"/fd/*; do [[ $(readlink "$fd") == *capture.fifo ]] && n=$((n + 1)); done; echo $n; }

echo "capture (stand-by, back to clock mode) beside idle (never in stand-by), ${seconds} s per round; % of one core"
results=()
for round in $(seq 1 "$rounds"); do
  start_clock capture
  start_clock idle
  sleep 3
  for name in capture idle; do
    display_var=display_$name
    click "${!display_var}" 214 25          # timer tab
    [ $name = capture ] && click "${!display_var}" 71 92  # stand-by
    click "${!display_var}" 72 25           # clock tab
    DISPLAY=${!display_var} xdotool mousemove 1279 799  # the pointer off every window
  done
  sleep 2
  [ "$(reading_fifo "$pid_capture")" -ge 1 ] || { echo "round $round: the capture did not start" >&2; exit 1; }
  [ "$(reading_fifo "$pid_idle")" -eq 0 ] || { echo "round $round: the idle clock records" >&2; exit 1; }
  c0=$(cpu_ns "$pid_capture") i0=$(cpu_ns "$pid_idle") t0=$(date +%s%N)
  sleep "$seconds"
  c1=$(cpu_ns "$pid_capture") i1=$(cpu_ns "$pid_idle") t1=$(date +%s%N)
  line=$(awk -v c=$((c1 - c0)) -v i=$((i1 - i0)) -v t=$((t1 - t0)) \
    'BEGIN { printf "%.3f %.3f %.3f", 100 * c / t, 100 * i / t, 100 * (c - i) / t }')
  results+=("$line")
  read -r cp ip dp <<<"$line"
  echo "round $round: capture $cp %, idle $ip %, difference $dp %"
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
  unset taken
  declare -A taken
  rm -rf "${work:?}"/capture "${work:?}"/idle
done
printf '%s\n' "${results[@]}" | awk '{ c[NR] = $1; i[NR] = $2; d[NR] = $3 }
  function median(a, n,   k, j, t) { for (k = 1; k <= n; k++) for (j = k + 1; j <= n; j++) if (a[j] < a[k]) { t = a[k]; a[k] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  END { printf "median over %d rounds: capture %.3f %%, idle %.3f %%, difference %.3f %% of a core\n", NR, median(c, NR), median(i, NR), median(d, NR) }'
