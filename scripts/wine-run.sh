#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine, quietly and without a display, in the
# Wine prefix of the Windows build (build-windows/wineprefix unless WINEPREFIX
# says otherwise). CTest uses it as the cross-compiling emulator.
#
# The first run makes the prefix (several seconds), under a lock so that
# parallel tests wait for it, and gives it Wine's null graphics driver: with
# it, programs create their (hidden) windows without an X server.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build-windows/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or HTML engine installers for a new prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
unset DISPLAY WAYLAND_DISPLAY

ready=$WINEPREFIX/.corvantide-ready
if [ ! -e "$ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -e "$ready" ]; then
    wine wineboot --init >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d '' /f >/dev/null 2>&1
    # Processes started with the old driver (the desktop) go with the server.
    wineserver --kill
    wineserver --wait
    touch "$ready"
  fi
  exec 9>&-
fi
exec wine "$@"
