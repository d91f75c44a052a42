#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# with_xvfb.sh PROGRAM [ARGS...]: runs PROGRAM with DISPLAY on an Xvfb screen
# of its own (for dialogs, which JUCE puts on the desktop), and stops the
# screen after. gui_wm beside PROGRAM makes the atoms JUCE expects of a
# window manager.
set -euo pipefail
. "$(dirname "$0")/../gui/xvfb_screen.sh"
work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
start_screen "$work" "$(dirname "$1")/gui_wm" || { echo "with_xvfb: no screen" >&2; exit 1; }
"$@"
