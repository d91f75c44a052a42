# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run windows on an X screen of their own.

# start_screen WORK GUI_WM [SIZE]: starts an Xvfb screen (SIZE as Xvfb's
# -screen takes it, 1600x1000x24 by default), exports DISPLAY and sets
# xvfb_pid (the caller's cleanup stops it). Xvfb picks a free display itself,
# so parallel runs never race for one. GUI_WM (tests/gui/gui_wm.cpp) makes
# the atoms JUCE expects of a window manager; -noreset keeps them after it
# disconnects. On failure says why on standard error and returns 1.
start_screen() {
  local work=$1 wm=$2 size=${3:-1600x1000x24}
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 2> "$work/xvfb.log" &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=:$(head -n1 "$work/display")
  # The screen answers before any window is looked for.
  xdpyinfo > /dev/null || { echo "no X screen on $DISPLAY" >&2; return 1; }
  "$wm" atoms || { echo "could not make the window manager's atoms" >&2; return 1; }
}

# ends_within PID TENTHS: waits up to TENTHS tenths of a second for PID to
# end; returns 1 when it still runs.
ends_within() {
  for _ in $(seq "$2"); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$1" 2>/dev/null
}
