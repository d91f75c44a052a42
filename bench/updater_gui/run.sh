#!/usr/bin/env bash
# bench/updater_gui/run.sh [BUILD]: the updater windows' figures, on an Xvfb
# screen of their own: launch to first painted frame against a minimal JUCE
# window, and a 32 MiB update with the window open against corvantide-flash.
set -euo pipefail
build=${1:-$(dirname "$0")/../../build}
bin=$build/bin
export OMP_THREAD_LIMIT=1
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 2> /dev/null &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=:$(head -n1 "$work/display")
"$bin/gui_wm" atoms
mkdir -p "$work/home"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/home"
"$bin/first_frame_bench" "$bin/corvantide-updater" "$bin/minimal_juce_window" "${ROUNDS:-11}"
"$bin/updater_gui_bench" "$bin/corvantide-flash" "${UPDATE_ROUNDS:-5}"
