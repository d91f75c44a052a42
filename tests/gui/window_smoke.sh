#!/usr/bin/env bash
# window_smoke.sh PROGRAM TITLE GUI_WM [SCREENSHOT]
# Starts PROGRAM on its own Xvfb screen with a scratch HOME, waits for its
# window TITLE to appear, shoots it when asked, closes it as a window
# manager's close box would (GUI_WM, tests/gui/gui_wm.cpp) and expects the
# program to end by itself, successfully and without a word on standard
# error.
set -euo pipefail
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

# Xvfb picks a free display itself, so parallel tests never race for one;
# without -noreset it would forget the atoms below when gui_wm disconnects.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 2> "$work/xvfb.log" &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n1 "$work/display")
# The screen answers before any window is looked for.
xdpyinfo > /dev/null || fail "no X screen on $DISPLAY"
"$wm" atoms || fail "could not make the close protocol's atoms"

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

if [ -n "$screenshot" ]; then
  mkdir -p "$(dirname "$screenshot")"
  /usr/bin/import -window "$window" "$screenshot"
fi

"$wm" close "$window" || fail "could not ask the window to close"
for _ in $(seq 50); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "still running 5 s after its window was closed"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "ended with status $status"
[ -s "$work/stderr" ] && fail "wrote to standard error"
echo "window_smoke: \"$title\" opened and closed"
