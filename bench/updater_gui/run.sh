#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/updater_gui/run.sh [BUILD]: the updater windows' figures, on an Xvfb
# screen of their own: launch to first painted frame against a minimal JUCE
# window, and a 32 MiB update with the window open against corvantide-flash.
set -euo pipefail
. "$(dirname "$0")/../../tests/gui/xvfb_screen.sh"
build=${1:-$(dirname "$0")/../../build}
bin=$build/bin
export OMP_THREAD_LIMIT=1
xvfb_harness updater_gui_bench
start_screen "$work" "$bin/gui_wm" || fail "no screen"
mkdir -p "$work/home"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/home"
"$bin/first_frame_bench" "$bin/corvantide-updater" "$bin/minimal_juce_window" "${ROUNDS:-11}"
"$bin/updater_gui_bench" "$bin/corvantide-flash" "${UPDATE_ROUNDS:-5}"
