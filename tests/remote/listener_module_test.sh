#!/usr/bin/env bash
# The network listeners' module, loaded by the real program only when the settings turn a listener on:
# with both off, neither the module nor the libraries of the listeners (Qt HTTP Server, Qt WebSockets,
# liblo) are mapped; the program finds the module beside itself (the build tree) and in its private
# library folder (installed); with a listener on and no module to be had, it says so in one line and the
# clock runs on.
# usage: listener_module_test.sh TAVENDRY MODULE PRIVATE_FOLDER   (run under scripts/with-xvfb.sh)
#   PRIVATE_FOLDER: the module's installed folder relative to the program's
set -euo pipefail
tavendry=$(realpath "$1") module=$(realpath "$2") private_folder=$3
work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/clock.log" ] && sed 's/^/  clock: /' "$work/clock.log" >&2
  exit 1
}

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
# start PROGRAM: the clock from PROGRAM with this folder's settings, once it answers --send.
start() {
  program=$1
  "$program" 2>"$work/clock.log" &
  pid=$!
  for _ in $(seq 1 100); do
    timeout 20 "$program" --send status >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || fail "$program ended at start"
    sleep 0.1
  done
  fail "$program never answered"
}
stop() {
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ $status = 0 ] || fail "the clock ended with $status"
  pid=""
}
# The listeners' files mapped into the running clock, one a line.
mapped() { grep -oE '(libQt6HttpServer|libQt6WebSockets|libQt6Network|liblo|libtavendry-listeners)[^/ ]*$' "/proc/$pid/maps" | sort -u; }
web_answers() { timeout 5 bash -c "exec 3<>/dev/tcp/127.0.0.1/$1" 2>/dev/null; }

# Both off (a port of 0 is off): nothing of the listeners is mapped, nothing is said.
printf '[OSC]\nPort=0\n[WEB]\nToken=stage\n' >Fennimark.ini
start "$tavendry"
[ -z "$(mapped)" ] || fail "with the listeners off, mapped: $(mapped | tr '\n' ' ')"
stop
[ ! -s clock.log ] || fail "with the listeners off, the clock said something"

# The stage display on, in the build tree: the module beside the program, the display answers.
port=$(free_port)
printf '[WEB]\nPort=%s\n' "$port" >Fennimark.ini
start "$tavendry"
mapped | grep -q '^libtavendry-listeners' || fail "the module is not mapped with the stage display on"
web_answers "$port" || fail "the stage display does not answer on $port"
stop

# Installed: the program in bin/, the module in the private folder beside it; the working directory
# holds a module too, which must not be the one taken.
mkdir -p installed/bin "installed/bin/$private_folder"
cp "$tavendry" installed/bin/tavendry
cp "$module" "installed/bin/$private_folder/"
cp "$module" .
start installed/bin/tavendry
[ "$(grep -c 'libtavendry-listeners' "/proc/$pid/maps")" -gt 0 ] || fail "the installed module is not mapped"
grep 'libtavendry-listeners' "/proc/$pid/maps" | grep -q "$(realpath "installed/bin/$private_folder")/" ||
  fail "the module is not the one of the private folder: $(grep -m1 libtavendry-listeners "/proc/$pid/maps")"
web_answers "$port" || fail "the installed stage display does not answer on $port"
stop

# No module to be had: one line naming the listeners that are on (a port that is no number counts), and
# the clock runs on and takes commands; the module in the working directory stays unused.
rm -r "installed/bin/$private_folder"
while IFS='|' read -r settings said; do
  # shellcheck disable=SC2059  # the table holds the settings as a format for the port
  printf "$settings" "$(free_port)" >Fennimark.ini
  start installed/bin/tavendry
  [ -z "$(mapped)" ] || fail "without the module, mapped: $(mapped | tr '\n' ' ')"
  [ "$(wc -l <clock.log)" = 1 ] || fail "not one line on standard error without the module"
  grep -q "^tavendry: $said cannot start: libtavendry-listeners.so is in none of .*; the clock runs on" clock.log ||
    fail "the line does not say that $said cannot start for want of the module"
  timeout 20 installed/bin/tavendry --send timer-set 00:00:05 >/dev/null || fail "the clock took no command"
  stop
done <<'TABLE'
[OSC]\nPort=%s\n[WEB]\nPort=none\n|OSC and the stage display
[OSC]\nPort=0\n[WEB]\nPort=%s\n|the stage display
TABLE
echo "listener module: ok"
