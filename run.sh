#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ./run.sh [manager | demo | updater | updater-mac]
# Installs what is missing, builds, and starts something to look at:
#   (nothing)    the manager's window when a display is there, else the demo
#   manager      corvantide-manager with a simulated Grande, whose memory is
#                kept in ~/.local/state/corvantide/virtual-grande, so that a
#                second run goes on with the same unit
#   demo         the headless demo: a firmware update of a simulated unit,
#                and the manager's command-line tool reading, backing up and
#                restoring a simulated Grande
#   updater      the Windows-style updater's window, with a sample package
#                and a simulated Fullsize
#   updater-mac  the macOS-style updater's window, likewise
set -euo pipefail
cd "$(dirname "$0")"
what=${1:-}
case "$what" in
  "" | manager | demo | updater | updater-mac) ;;
  *)
    echo "usage: ./run.sh [manager | demo | updater | updater-mac]" >&2
    exit 2
    ;;
esac
scripts/bootstrap.sh
scripts/build.sh default

state=${XDG_STATE_HOME:-$HOME/.local/state}/corvantide
has_display() { [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; }
if [ -z "$what" ]; then
  if has_display; then
    what=manager
  else
    scripts/demo.sh
    echo
    echo "No display here, so that was the headless demo. On a desktop, ./run.sh opens the"
    echo "manager's window; on this machine, a virtual screen shows it:"
    echo "  xvfb-run -a -s '-screen 0 1920x1200x24' ./run.sh manager"
    exit 0
  fi
fi

case "$what" in
  demo)
    exec scripts/demo.sh
    ;;
  manager)
    mkdir -p "$state/virtual-grande"
    exec build/bin/corvantide-manager --virtual "GR:state=$state/virtual-grande"
    ;;
  updater | updater-mac)
    scripts/demo-package.sh "$state/demo-package" > /dev/null
    exec "build/bin/corvantide-$what" --simulate FS "$state/demo-package/sample.dat"
    ;;
esac
