#!/usr/bin/env bash
# The time-sync lamp's state from the real program: the kernel's account through a stand-in of adjtimex
# (LD_PRELOAD), and, where the kernel will not tell, systemd-timedated's NTPSynchronized from a stand-in on
# a private bus. The clock reads them every few seconds; --send status shows what it learnt.
# usage: time_sync_test.sh TAVENDRY ADJTIMEX_STANDIN_SO   (run under scripts/with-xvfb.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tavendry=$(realpath "$1") standin=$(realpath "$2")
here=$(realpath "$(dirname "$0")")
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '[SYNC]\nLAMP=1\n' >Fennimark.ini

start_private_bus "$work"
pids+=("$bus_pid")
bus=$bus_address
echo yes >ntp.txt
/usr/bin/python3 "$here/timedated_standin.py" "$bus" ntp.txt >timedated.log 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do grep -q ready timedated.log && break; sleep 0.05; done

echo "100000 2500" >kernel.txt
# In the sanitizer build the stand-in comes before the sanitizer's own library, which it then accepts.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 DBUS_SYSTEM_BUS_ADDRESS=$bus \
  TAVENDRY_ADJTIMEX_FILE=$work/kernel.txt LD_PRELOAD=$standin "$tavendry" 2>stderr.log &
clock=$!
pids+=($clock)
timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' >/dev/null || fail "no main window"

field() { "$tavendry" --send status | sed -n "s/^$1=//p"; }
# expect SYNC ERROR_US: the status shows them within 12 s (the clock reads every 5 s).
expect() {
  for _ in $(seq 1 120); do
    [ "$(field sync)" = "$1" ] && [ "$(field sync_error_us)" = "$2" ] && return 0
    sleep 0.1
  done
  cat stderr.log timedated.log >&2
  fail "sync=$(field sync) error=$(field sync_error_us), expected $1 $2"
}

expect yes 2500                  # a maximum error under 16 s, the unsynchronised flag set all the same
echo "16000000 400000" >kernel.txt
expect no 400000                 # 16 s and more: not synchronised
echo fail >kernel.txt
expect yes -1                    # the kernel will not tell: timedated does
echo no >ntp.txt
expect no -1
kill "${pids[1]}"
expect unknown -1                # neither tells
"$tavendry" --send clock >/dev/null
kill "$clock"
wait "$clock" || true
grep -q 'LeakSanitizer\|AddressSanitizer' stderr.log && { cat stderr.log >&2; fail "sanitizer report"; }
echo "time sync: ok"
