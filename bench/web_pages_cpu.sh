#!/usr/bin/env bash
# Processor time and wake-ups of the whole clock with the stage display, three clocks side by side, each
# on a virtual X server of its own with the stopwatch running in timer mode:
#   off     no [WEB] section
#   idle    [WEB] Port set, nobody connected
#   pages   [WEB] Port set and 20 live pages connected (WebSocket clients that read what they are sent)
# Per round: processor time over SECONDS (all threads) and context switches (the wake-ups), then the
# medians and "idle - off" and "pages - off" as a share of one core. Run on a quiet machine.
# usage: bench/web_pages_cpu.sh [BUILD_DIR=build] [SECONDS=30] [ROUNDS=3]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}") seconds=${2:-30} rounds=${3:-3}
source_dir=$(pwd)

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { s += $2 } END { printf "%d\n", s }'; }
free_port() { /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
declare -A taken
free_display() {
  for n in $(seq 150 250); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ] && [ -z "${taken[$n]:-}" ]; then
      taken[$n]=1
      echo ":$n"
      return
    fi
  done
}

# start_clock NAME [PORT]: sets pid_NAME.
start_clock() {
  local name=$1 port=${2:-} display dir
  display=$(free_display)
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  dir=$work/$name
  mkdir -p "$dir/run"
  chmod 700 "$dir/run"
  printf '[WATCH]\nFormCntLeft=0\nFormCntTop=0\n' >"$dir/Fennimark.ini"
  [ -z "$port" ] || printf '[WEB]\nPort=%s\n' "$port" >>"$dir/Fennimark.ini"
  (cd "$dir" && exec env XDG_RUNTIME_DIR="$dir/run" DISPLAY="$display" "$build/src/tavendry" 2>/dev/null) &
  pids+=($!)
  printf -v "pid_$name" '%s' "$!"
  sleep 2
  for command in timer start; do
    (cd "$dir" && env XDG_RUNTIME_DIR="$dir/run" DISPLAY="$display" "$build/src/tavendry" --send "$command" >/dev/null)
  done
}

start_clock off
start_clock idle "$(free_port)"
port=$(free_port)
start_clock pages "$port"
/usr/bin/python3 - "$port" "$source_dir/tests/remote/web" <<'PY' &
import select, sys, time
sys.path.insert(0, sys.argv[2])
from stage_api_test import LivePage
class Clock: port = int(sys.argv[1])
pages = [LivePage(Clock, origin=f"http://127.0.0.1:{Clock.port}") for _ in range(20)]
assert all(page.status == 101 for page in pages)
while True:  # read whatever comes, as a browser would
    ready, _, _ = select.select([page.sock for page in pages], [], [], 60)
    for sock in ready:
        if not sock.recv(65536):
            sys.exit(0)
PY
pids+=($!)
sleep 2

declare -A cpu wake
for round in $(seq 1 "$rounds"); do
  for name in off idle pages; do
    pid_var=pid_$name
    cpu[$name,start]=$(cpu_ns "${!pid_var}") wake[$name,start]=$(switches "${!pid_var}")
  done
  sleep "$seconds"
  line="round $round:"
  for name in off idle pages; do
    pid_var=pid_$name
    c=$(( $(cpu_ns "${!pid_var}") - cpu[$name,start] ))
    w=$(( $(switches "${!pid_var}") - wake[$name,start] ))
    echo "$name $c $w" >>"$work/rounds"
    line+=$(awk -v n="$name" -v c="$c" -v w="$w" -v s="$seconds" \
      'BEGIN { printf " %s %.2f%% of a core, %.1f wake-ups/s;", n, c / (s * 1e7), w / s }')
  done
  echo "$line"
done
awk -v s="$seconds" '
  { cpu[$1] = cpu[$1] " " $2; wake[$1] = wake[$1] " " $3 }
  function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    for (name in cpu) { c[name] = median(cpu[name]) / (s * 1e7); w[name] = median(wake[name]) / s }
    printf "medians: off %.2f%%, idle %.2f%%, pages %.2f%% of a core; wake-ups/s off %.1f, idle %.1f, pages %.1f\n",
      c["off"], c["idle"], c["pages"], w["off"], w["idle"], w["pages"]
    printf "idle - off: %+.2f%% of a core, %+.1f wake-ups/s; pages - off: %+.2f%% of a core, %+.1f wake-ups/s\n",
      c["idle"] - c["off"], w["idle"] - w["off"], c["pages"] - c["off"], w["pages"] - w["off"]
  }' "$work/rounds"
