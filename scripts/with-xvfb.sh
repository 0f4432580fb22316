#!/usr/bin/env bash
# with-xvfb.sh COMMAND...: runs COMMAND on a private virtual X server (1280x800, 24 bit) and stops the server.
# The server picks a free display number itself (-displayfd), so that runs started at the same moment,
# from this tree or another, never share a display; it keeps its state (keyboard map included) when the
# last client leaves. COMMAND sees the server's process id in XVFB_PID (a test that takes the display away
# kills it).
set -euo pipefail
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill $xvfb 2>/dev/null || true  # a test may have killed it already
  wait $xvfb 2>/dev/null || true
  rm -f "$number_file"
  [ -z "${own_runtime_dir:-}" ] || rm -rf "$own_runtime_dir"
}
trap cleanup EXIT
for _ in $(seq 1 200); do
  [ -s "$number_file" ] && break
  sleep 0.05
done
[ -s "$number_file" ] || { echo "with-xvfb: Xvfb did not start" >&2; exit 1; }
display=":$(head -n 1 "$number_file")"
for _ in $(seq 1 100); do
  DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  own_runtime_dir=$(mktemp -d)
  export XDG_RUNTIME_DIR=$own_runtime_dir
fi
export XVFB_PID=$xvfb
DISPLAY=$display "$@"
