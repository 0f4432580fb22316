# Shared by the end-to-end scripts: sourced, not run. The scripts run on a private X server
# (scripts/with-xvfb.sh) and talk to the program the way a person's keyboard and screen would.
# shellcheck shell=bash

fail() { echo "FAIL: $*" >&2; exit 1; }

# The time editor's window, if it is on screen.
editor() { xdotool search --onlyvisible --name '^TIME EDITOR$' 2>/dev/null | head -n 1; }
editor_shown() { [ -n "$(editor)" ]; }
wait_editor() {  # wait_editor yes|no: up to 2 s for the editor to be shown or gone
  for _ in $(seq 1 40); do
    if editor_shown; then [ "$1" = yes ] && return 0; else [ "$1" = no ] && return 0; fi
    sleep 0.05
  done
  return 1
}

numlock_on() { xset q | grep -q 'Num Lock: *on'; }
# xdotool sets NumLock itself as a key symbol needs it (KP_5 on, KP_Begin off), so a round of keys starts
# from the state it is about and names its keys accordingly.
set_numlock() {  # set_numlock on|off
  for _ in $(seq 1 20); do
    if numlock_on; then [ "$1" = on ] && return 0; else [ "$1" = off ] && return 0; fi
    xdotool key Num_Lock
    sleep 0.05
  done
  return 1
}

# start_private_bus DIR: a message bus of the test's own, its socket in DIR, on which any client may own any
# name and call any other; sets bus_address and bus_pid (the caller ends it).
start_private_bus() {
  local dir=$1
  cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$dir</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$dir/bus.conf" --nofork --print-address=3 3>"$dir/bus.address" 2>"$dir/bus.log" &
  bus_pid=$!
  for _ in $(seq 1 100); do [ -s "$dir/bus.address" ] && break; sleep 0.05; done
  bus_address=$(head -n 1 "$dir/bus.address")
  [ -n "$bus_address" ] || fail "no message bus of the test's own"
}
