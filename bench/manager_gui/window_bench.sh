#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/manager_gui/window_bench.sh [BUILD_DIR]
# The manager window's figures, each against its baseline measured in the
# same run, on an Xvfb screen of its own (the default build folder is
# build/). Every row says the machine's load (1, 5 and 15 minutes) beside it:
#   launch   corvantide-manager at 100 % with a simulated Grande, and
#            without a unit, against a minimal JUCE standalone plug-in built
#            the same way, started in turns; milliseconds from the start to
#            the first frame each paints (first_paint watches the X server)
#            and processor seconds by then; medians of RUNS (7);
#   idle     the three left alone at the same time for 30 s, IDLE_ROUNDS (5)
#            times: processor time in % of one core, and resident memory;
#   backup, drag
#            bench_manager_window: a whole Grande through the window against
#            the command line, the message thread's longest stall with the
#            call stacks of the worst, and a drag of 128 unit slots into a
#            bank file against the command line's pull, in processor time;
#   grid     bench_manager_gui_browser: one full redraw of a grid of 128
#            named slots at 100 % and 150 %.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/gui/xvfb_screen.sh
build=${1:-build}
runs=${RUNS:-7}
idle_rounds=${IDLE_ROUNDS:-5}
cmake --build "$build" --target corvantide_manager_Standalone corvantide_bench_minimal_Standalone first_paint \
  bench_manager_window corvantide-manager-cli gui_wm bench_manager_gui_browser > /dev/null
bin=$build/bin
manager=$bin/corvantide-manager
minimal=$bin/corvantide-bench-minimal

xvfb_harness window_bench
program_pids=()
# The idle row's three programs go too when the script ends.
trap 'for pid in "${program_pids[@]}"; do kill "$pid" 2>/dev/null || true; done; harness_cleanup' EXIT
start_screen "$work" "$bin/gui_wm" 1920x1200x24 || fail "no screen"

load() { echo "load $(cut -d' ' -f1-3 /proc/loadavg)"; }
# A fresh home NAME whose settings say 100 %, as all windows are 1440 x 900.
fresh_home() {
  rm -rf "$work/$1"
  mkdir -p "$work/$1/.config/Corvantide"
  printf '4\r\n\r\n\r\n\r\n\r\n\r\n\r\n\0' > "$work/$1/.config/Corvantide/ini"
  echo "$work/$1"
}
in_home() {  # HOME_NAME PROGRAM [ARGS...]
  local home
  home=$(fresh_home "$1")
  shift
  HOME=$home XDG_CONFIG_HOME=$home/.config "$@"
}
exec_in_home() {  # HOME_NAME PROGRAM [ARGS...]
  local home
  home=$(fresh_home "$1")
  shift
  HOME=$home XDG_CONFIG_HOME=$home/.config exec "$@"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column() { awk -v c="$1" '{ print $c }' "$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "manager window figures, $(nproc) cores, $(load) at the start"

: > "$work/gr.launch"
: > "$work/alone.launch"
: > "$work/minimal.launch"
for _ in $(seq "$runs"); do
  in_home h "$bin/first_paint" "Corvantide Manager" "$manager" --virtual GR >> "$work/gr.launch"
  in_home h "$bin/first_paint" "Corvantide Manager" "$manager" >> "$work/alone.launch"
  in_home h "$bin/first_paint" "Corvantide Minimal" "$minimal" >> "$work/minimal.launch"
done
gr_ms=$(column 1 "$work/gr.launch" | median)
alone_ms=$(column 1 "$work/alone.launch" | median)
minimal_ms=$(column 1 "$work/minimal.launch" | median)
echo "launch to first painted frame, medians of $runs in turns ($(load)):"
echo "  --virtual GR $gr_ms ms, $(column 2 "$work/gr.launch" | median) s CPU;" \
  "without a unit $alone_ms ms, $(column 2 "$work/alone.launch" | median) s CPU;" \
  "minimal plug-in $minimal_ms ms, $(column 2 "$work/minimal.launch" | median) s CPU"
echo "  ratio --virtual GR $(ratio "$gr_ms" "$minimal_ms")x, without a unit $(ratio "$alone_ms" "$minimal_ms")x" \
  "(goal <= 1.2x)"
echo "  each run (ms): GR $(column 1 "$work/gr.launch" | tr '\n' ' ')| alone $(column 1 "$work/alone.launch" |
  tr '\n' ' ')| minimal $(column 1 "$work/minimal.launch" | tr '\n' ' ')"

# Processor time of a process in clock ticks (user + system), and its
# resident memory in MB.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_mb() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
: > "$work/idle"
for _ in $(seq "$idle_rounds"); do
  program_pids=()
  # Each program in place of its subshell, so that $! is the program.
  (exec_in_home gr "$manager" --virtual GR) > /dev/null 2>&1 &
  program_pids+=($!)
  (exec_in_home alone "$manager") > /dev/null 2>&1 &
  program_pids+=($!)
  (exec_in_home minimal "$minimal") > /dev/null 2>&1 &
  program_pids+=($!)
  # Connected, the unit's bank names read, the windows settled.
  sleep 8
  before=()
  for pid in "${program_pids[@]}"; do before+=("$(ticks "$pid")"); done
  sleep 30
  line=
  for i in 0 1 2; do
    pid=${program_pids[$i]}
    line+="$(awk -v t=$(($(ticks "$pid") - before[i])) -v hz="$(getconf CLK_TCK)" \
      'BEGIN { printf "%.2f", 100 * t / hz / 30 }') $(rss_mb "$pid") "
  done
  echo "$line" >> "$work/idle"
  for pid in "${program_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${program_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  program_pids=()
done
gr_cpu=$(column 1 "$work/idle" | median)
alone_cpu=$(column 3 "$work/idle" | median)
minimal_cpu=$(column 5 "$work/idle" | median)
gr_rss=$(column 2 "$work/idle" | median)
alone_rss=$(column 4 "$work/idle" | median)
minimal_rss=$(column 6 "$work/idle" | median)
echo "idle for 30 s, the three at once, medians of $idle_rounds ($(load)):"
echo "  CPU: --virtual GR (connected) $gr_cpu %, without a unit $alone_cpu %, minimal plug-in $minimal_cpu %:" \
  "minimal + $(awk -v a="$gr_cpu" -v b="$minimal_cpu" 'BEGIN { printf "%.2f", a - b }') points" \
  "(goal <= minimal + 0.3 points); worst round $(column 1 "$work/idle" | sort -g | tail -1) %"
echo "  RSS: --virtual GR $gr_rss MB, without a unit $alone_rss MB, minimal plug-in $minimal_rss MB:" \
  "minimal + $(awk -v a="$gr_rss" -v b="$minimal_rss" 'BEGIN { printf "%.1f", a - b }') MB with a unit" \
  "(goal <= minimal + 25 MB)"

echo "backup and drag through the window against the command line ($(load)):"
in_home h "$bin/bench_manager_window" --runs="${BACKUP_RUNS:-5}" --unit="${BACKUP_UNIT:-GR:latency=1,bandwidth=1000000}"

echo "grid full redraw, 128 named slots ($(load)):"
in_home h "$bin/bench_manager_gui_browser" --benchmark_filter='BM_PaintGrid(Redrawn)?(100|150)/' \
  --benchmark_counters_tabular=true 2>/dev/null | grep -E "^(BM_|Benchmark)"
echo "manager window figures done ($(load))"
