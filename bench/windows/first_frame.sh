#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/windows/first_frame.sh [ROUNDS]: the Windows update window's and the
# manager's (with a simulated Grande) launch to first painted frame under
# Wine (X11 driver, an Xvfb screen of its own) against a minimal JUCE window
# built the same way, medians of ROUNDS runs in turns
# (bench/updater_gui/FirstFrameBench.cpp measures).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
. tests/gui/xvfb_screen.sh
scripts/build-windows.sh windows_first_frame_bench windows_gui_host_tools corvantide_manager_Standalone >/dev/null
build=$root/build-windows
export WINEPREFIX=$build/wineprefix-x11
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  wineserver --kill 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_screen "$work" "$build/host/gui_wm"
scripts/wine-run.sh --x11
# A running server, as a user's session has one.
wineserver --persistent
rounds=${1:-11}
"$build/host/first_frame_bench" "$build/wine/corvantide-updater" "$build/wine/minimal_juce_window" "$rounds"
# The manager's sample point lies on the orange source switch of its left
# browser, which its editor paints. Its one-window lock lives in a runtime
# folder of the run's own.
mkdir -p "$work/run"
XDG_RUNTIME_DIR=$work/run "$build/host/first_frame_bench" "$build/wine/corvantide-manager" \
  "$build/wine/minimal_juce_window" "$rounds" "Corvantide Manager" 60 180 --virtual GR
