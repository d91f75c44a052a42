#!/usr/bin/env bash
# with_xvfb.sh PROGRAM [ARGS...]: runs PROGRAM with DISPLAY on an Xvfb screen
# of its own (for dialogs, which JUCE puts on the desktop), and stops the
# screen after. gui_wm beside PROGRAM makes the atoms JUCE expects of a
# window manager; without -noreset the screen would forget them.
set -euo pipefail
work=$(mktemp -d)
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 2> "$work/xvfb.log" &
xvfb=$!
exec 3>&-
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "with_xvfb: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
"$(dirname "$1")/gui_wm" atoms
"$@"
