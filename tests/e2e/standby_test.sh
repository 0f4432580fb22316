#!/usr/bin/env bash
# The stand-by key of the real program on a real ALSA device: ALSA's default device is made, through an
# ALSA configuration of the test's own (ALSA_CONFIG_PATH, in place of the machine's), the file plugin reading
# a FIFO that the feeder fills with a -6 dBFS sine in real time. STANDBY latches, the program records and the meter lights; the program
# ends cleanly (exit 0) through its close box while recording, and the sound systems' probing notes never
# reach the terminal. With a configuration that names no device that opens (the one CTest gives every test),
# the press shows one error box, STOP is latched, and the clock goes on.
# usage: standby_test.sh TAVENDRY XCLOSE FIFO_FEEDER   (run under scripts/with-xvfb.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tavendry=$(realpath "$1") xclose=$(realpath "$2") feeder=$(realpath "$3")
work=$(mktemp -d)
pid="" feeding=""
trap 'kill $pid $feeding 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/dir" "$work/device"
cd "$work/dir"
printf '[WATCH]\nFormCntLeft=0\nFormCntTop=0\n' >Fennimark.ini
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }
shot() { import -window root "$work/$1.png"; }
# The panel's regions: the stand-by key's face and the meter beside it.
blueness() { convert "$work/$1.png" -crop 60x60+41+62 -format '%[fx:int(255*(mean.b-mean.r))]' info:; }
greenness() { convert "$work/$1.png" -crop 14x66+12+60 -format '%[fx:int(255*mean.g)]' info:; }
fifo=$work/device/capture.fifo
reading_fifo() { local n=0 fd; for fd in /proc/"$pid"/fd/*; do [ "$(readlink "$fd")" = "$fifo" ] && n=$((n + 1)); done; echo $n; }
no_device=${ALSA_CONFIG_PATH:?the tests run with an ALSA configuration of their own}
# start CONFIG: the clock with that ALSA configuration, its main window shown.
start() {
  ALSA_CONFIG_PATH=$1 "$tavendry" 2>"$work/stderr.log" &
  pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name '^Tavendry$' >/dev/null || fail "no main window"
  sleep 0.5
}
quiet() { [ ! -s "$work/stderr.log" ] || { cat "$work/stderr.log" >&2; fail "$1 printed on the terminal"; }; }

mkfifo "$fifo"
printf 'pcm.!default {\n  type file\n  slave.pcm { type null }\n  file "/dev/null"\n  infile "%s"\n  format "raw"\n}\n' \
  "$fifo" >"$work/device/alsa.conf"
"$feeder" "$fifo" -6 &
feeding=$!
start "$work/device/alsa.conf"
click 214 25
shot before
[ "$(reading_fifo)" = 0 ] || fail "recording before the stand-by"
# The audio libraries come with the first stand-by, not with the program.
mapped() { grep -c -E "/lib(portaudio|asound)\.so" /proc/"$pid"/maps || true; }
[ "$(mapped)" = 0 ] || fail "the audio libraries are loaded before the stand-by"
click 71 92
sleep 1
shot after
[ "$(reading_fifo)" = 1 ] || fail "not recording after the stand-by"
[ "$(mapped)" -gt 0 ] || fail "recording without the audio libraries mapped"
[ "$(blueness after)" -gt 60 ] || fail "STANDBY is not latched"
[ "$(greenness after)" -gt "$(($(greenness before) + 40))" ] || fail "the meter does not light up"
"$xclose" Tavendry || fail "could not ask the main window to close"
status=0
timeout 5 tail --pid="$pid" -f /dev/null || fail "still running 5 s after its main window was closed while recording"
wait "$pid" || status=$?
[ $status = 0 ] || { cat "$work/stderr.log" >&2; fail "exit code $status while recording"; }
quiet "the recording program"

start "$no_device"
click 214 25
click 71 92
sleep 1
[ "$(xdotool search --onlyvisible --name '^Tavendry$' | wc -l)" = 2 ] || fail "not one error box beside the main window"
shot failed
[ "$(blueness failed)" -lt "$(($(blueness before) + 20))" ] || fail "STANDBY is latched after the stand-by failed"
kill -0 "$pid" || fail "the program ended on the error"
quiet "probing for a device that is not there"
echo "standby: ok"
