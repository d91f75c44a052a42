#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# with_xvfb.sh PROGRAM [ARGS...]: runs PROGRAM with DISPLAY on an Xvfb screen
# of its own (for dialogs, which JUCE puts on the desktop), and stops the
# screen after. gui_wm beside PROGRAM makes the atoms JUCE expects of a
# window manager.
set -euo pipefail
. "$(dirname "$0")/xvfb_screen.sh"
xvfb_harness with_xvfb
start_screen "$work" "$(dirname "$1")/gui_wm" || fail "no screen"
"$@"
