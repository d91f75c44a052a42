#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/manager_gui/window_bench.sh [BUILD_DIR]
# The manager window's figures, measured side by side in one run on an Xvfb
# screen of its own (the default build folder is build/):
#   launch   corvantide-manager (at 100 %, with a simulated Grande, and
#            without a unit) and a minimal JUCE standalone plug-in built the
#            same way, started in turns; milliseconds from the start to the
#            first frame each paints (first_paint watches the X server);
#            medians of 7, bound 1.5x;
#   idle     corvantide-manager connected to the simulated Grande and left
#            alone for 30 s: its processor time in % of one core, bound 2 %;
#   backup   bench_manager_window: a whole Grande through the window against
#            the command line, and the longest stall of the message thread.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/gui/xvfb_screen.sh
build=${1:-build}
cmake --build "$build" --target corvantide_manager_Standalone corvantide_bench_minimal_Standalone first_paint \
  bench_manager_window corvantide-manager-cli gui_wm > /dev/null
bin=$build/bin
manager=$bin/corvantide-manager
minimal=$bin/corvantide-bench-minimal

xvfb_harness window_bench
start_screen "$work" "$bin/gui_wm" 1920x1200x24 || fail "no screen"

# A fresh home whose settings say 100 %, as both windows are 1440 x 900.
fresh_home() {
  rm -rf "$work/home"
  mkdir -p "$work/home/.config/Corvantide"
  printf '4\r\n\r\n\r\n\r\n\r\n\r\n\r\n\0' > "$work/home/.config/Corvantide/ini"
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

runs=7
: > "$work/manager.ms"
: > "$work/alone.ms"
: > "$work/minimal.ms"
for _ in $(seq $runs); do
  fresh_home
  "$bin/first_paint" "Corvantide Manager" "$manager" --virtual GR >> "$work/manager.ms"
  fresh_home
  "$bin/first_paint" "Corvantide Manager" "$manager" >> "$work/alone.ms"
  fresh_home
  "$bin/first_paint" "Corvantide Minimal" "$minimal" >> "$work/minimal.ms"
done
manager_ms=$(median < "$work/manager.ms")
alone_ms=$(median < "$work/alone.ms")
minimal_ms=$(median < "$work/minimal.ms")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "launch to first painted frame, medians of $runs: corvantide-manager --virtual GR $manager_ms ms," \
  "minimal plug-in $minimal_ms ms: $(ratio "$manager_ms" "$minimal_ms")x (bound 1.5x);" \
  "without a unit $alone_ms ms: $(ratio "$alone_ms" "$minimal_ms")x"
echo "  corvantide-manager --virtual GR: $(tr '\n' ' ' < "$work/manager.ms")"
echo "  corvantide-manager:              $(tr '\n' ' ' < "$work/alone.ms")"
echo "  minimal plug-in:                 $(tr '\n' ' ' < "$work/minimal.ms")"

# Processor time of a process in clock ticks (user + system).
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
idle_percent() {  # PROGRAM [ARGS...]
  fresh_home
  "$@" > /dev/null 2>&1 &
  program_pid=$!
  # Connected, the unit's bank names read, the window settled.
  sleep 8
  local before after
  before=$(ticks "$program_pid")
  sleep 30
  after=$(ticks "$program_pid")
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", 100 * t / hz / 30 }'
}
manager_idle=$(idle_percent "$manager" --virtual GR)
minimal_idle=$(idle_percent "$minimal")
echo "idle for 30 s, connected: corvantide-manager ${manager_idle} % of one core (bound 2 %)," \
  "minimal plug-in ${minimal_idle} %"

fresh_home
"$bin/bench_manager_window"
