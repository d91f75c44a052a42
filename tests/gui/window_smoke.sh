#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# window_smoke.sh PROGRAM TITLE GUI_WM [SCREENSHOT]
# Starts PROGRAM on its own Xvfb screen with a scratch HOME, waits for its
# window TITLE to appear and give the window system its icon (for task
# bars), shoots it when asked, closes it as a window manager's close box
# would (GUI_WM, tests/gui/gui_wm.cpp) and expects the program to end by
# itself, successfully and without a word on standard error.
set -euo pipefail
. "$(dirname "$0")/xvfb_screen.sh"
program=$1 title=$2 wm=$3 screenshot=${4:-}

xvfb_harness window_smoke
fail_logs=("$work/stderr")

start_screen "$work" "$wm" || fail "no screen"

# A runtime folder of its own: the one-window locks live there.
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" "$program" > "$work/stdout" 2> "$work/stderr" &
program_pid=$!

window=$(wait_for_window "$title")

# The window gives the window system its program's icon, for task bars.
icon=
for _ in $(seq 50); do
  icon=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -o -m1 -E 'Icon \([0-9]+ x [0-9]+\)' || true)
  [ -n "$icon" ] && break
  sleep 0.1
done
[ -n "$icon" ] || fail "the window sets no _NET_WM_ICON"

if [ -n "$screenshot" ]; then
  wait_until_drawn "$window"
  mkdir -p "$(dirname "$screenshot")"
  /usr/bin/import -window "$window" "$screenshot"
fi

close_and_wait "$window" 50 "$work/stderr"
echo "window_smoke: \"$title\" opened and closed"
