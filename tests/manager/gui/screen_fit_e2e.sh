#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# screen_fit_e2e.sh MANAGER GUI_WM SHOTS
# corvantide-manager's first start on screens of several sizes, with a
# window manager (evilwm) around it: the automatic size makes the whole
# window, title bar and the manager's frame included, lie on the screen.
set -euo pipefail
. "$(dirname "$0")/../../gui/xvfb_screen.sh"
manager=$1 wm=$2 shots=$3

xvfb_harness screen_fit_e2e
fail_logs=("$work/err" "$work/evilwm.log") fail_label=manager
say() { echo "screen_fit_e2e: $*"; }
on_fail() {
  [ -n "${DISPLAY:-}" ] || return 0
  import -window root "$shots/corvantide-manager-screen-fit-failed.png" 2> /dev/null || true
  xwininfo -root -tree 2> /dev/null | grep -v '(has no name)' | sed 's/^/  screen: /' >&2 || true
}
mkdir -p "$shots"

fits() {  # SCREEN_WIDTH SCREEN_HEIGHT SCALE
  start_screen "$work" "$wm" "${1}x${2}x24" || fail "no X screen"
  # evilwm needs a font named; the screen has the built-in "fixed".
  evilwm -fn fixed > "$work/evilwm.log" 2>&1 &
  second_pid=$!
  sleep 0.5
  kill -0 "$second_pid" || fail "evilwm did not start"
  export HOME=$work/home-$1 XDG_CONFIG_HOME=$work/home-$1/.config XDG_RUNTIME_DIR=$work/run-$1
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  "$manager" > "$work/out" 2> "$work/err" &
  program_pid=$!
  local window frame geometry x y w h
  window=$(wait_for_window "Corvantide Manager" 150)
  sleep 1.5
  # The manager's frame around the window (the window itself when it has none).
  frame=$(xwininfo -tree -id "$window" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  [ "$(xwininfo -tree -id "$frame" | sed -n 's/^ *Root window id: \(0x[0-9a-f]*\).*/\1/p')" = "$frame" ] && frame=$window
  geometry=$(xwininfo -id "$frame")
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<< "$geometry")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<< "$geometry")
  w=$(sed -n 's/^ *Width: *//p' <<< "$geometry")
  h=$(sed -n 's/^ *Height: *//p' <<< "$geometry")
  import -window root "$shots/corvantide-manager-on-$1x$2.png"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$1" ] && [ $((y + h)) -le "$2" ] \
    || fail "on $1 x $2 the window and its frame, ${w}x${h} at ($x, $y), leave the screen"
  local scale
  scale=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
  scale=$(python3 -c "print(round(($scale - 2) / 1440, 2))")
  [ "$scale" = "$3" ] || fail "on $1 x $2 the automatic size is $scale, wanted $3"
  close_and_wait "$window" 100
  kill "$second_pid" 2>/dev/null || true
  wait "$second_pid" 2>/dev/null || true
  second_pid=
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  say "$1 x $2: ${w}x${h} at ($x, $y), scale $3"
}

# 130 % would be 1875 x 1207 with the title bar.
fits 1920 1200 1.2
# 80 % would be 1154 x 743 with the title bar.
fits 1280 720 0.7
fits 1366 768 0.8
