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

work=$(mktemp -d)
xvfb_pid= program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "window_smoke: $*" >&2
  [ -s "$work/stderr" ] && sed 's/^/  program: /' "$work/stderr" >&2
  exit 1
}

start_screen "$work" "$wm" || fail "no screen"

mkdir -p "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$program" > "$work/stdout" 2> "$work/stderr" &
program_pid=$!

window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || fail "$program ended before its window appeared"
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled \"$title\""

# The window gives the window system its program's icon, for task bars.
icon=
for _ in $(seq 50); do
  icon=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -o -m1 -E 'Icon \([0-9]+ x [0-9]+\)' || true)
  [ -n "$icon" ] && break
  sleep 0.1
done
[ -n "$icon" ] || fail "the window sets no _NET_WM_ICON"

if [ -n "$screenshot" ]; then
  mkdir -p "$(dirname "$screenshot")"
  /usr/bin/import -window "$window" "$screenshot"
fi

"$wm" close "$window" || fail "could not ask the window to close"
ends_within "$program_pid" 50 || fail "still running 5 s after its window was closed"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "ended with status $status"
[ -s "$work/stderr" ] && fail "wrote to standard error"
echo "window_smoke: \"$title\" opened and closed"
