#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine, quietly, in a Wine prefix of the Windows
# build. CTest uses it as the cross-compiling emulator.
#   scripts/wine-run.sh PROGRAM [ARGS...]        without a display
#   scripts/wine-run.sh --x11 PROGRAM [ARGS...]  on the X screen in DISPLAY
#   scripts/wine-run.sh --x11                    only makes its prefix
#
# Without a display the prefix is build-windows/wineprefix (or $WINEPREFIX)
# with Wine's null graphics driver: programs create their (hidden) windows
# without an X server. With --x11 it is build-windows/wineprefix-x11 (or
# $WINEPREFIX) with Wine's X11 driver, for the windows' tests. The first run
# makes the prefix (several seconds), under a lock so that parallel runs
# wait for it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
driver=null
if [ "${1:-}" = --x11 ]; then
  shift
  driver=x11
  export WINEPREFIX=${WINEPREFIX:-$root/build-windows/wineprefix-x11}
else
  export WINEPREFIX=${WINEPREFIX:-$root/build-windows/wineprefix}
  unset DISPLAY
fi
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or HTML engine installers for a new prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
unset WAYLAND_DISPLAY

ready=$WINEPREFIX/.corvantide-ready
if [ ! -e "$ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -e "$ready" ]; then
    # Made without a screen, whichever the driver.
    env -u DISPLAY wine wineboot --init >/dev/null 2>&1
    env -u DISPLAY wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d "$driver" /f >/dev/null 2>&1
    env -u DISPLAY wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d '' /f >/dev/null 2>&1
    # No window manager runs on the tests' screens, and Wine waits up to 2 s
    # for one whenever a window it lets a manager look after is hidden:
    # Wine keeps the windows itself.
    if [ $driver = x11 ]; then
      env -u DISPLAY wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    fi
    # Wine points the user's folders (Documents, Desktop, ...) at the
    # caller's home; the prefix keeps folders of its own, so that programs
    # under test never write into the home of whoever runs them.
    users=$WINEPREFIX/drive_c/users/$(id -un)
    for link in "$users"/*; do
      if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
    done
    # Processes started with the old driver (the desktop) go with the server,
    # which may have ended by itself already.
    wineserver --kill || true
    wineserver --wait
    touch "$ready"
  fi
  exec 9>&-
fi
if [ $driver = x11 ]; then
  [ $# -gt 0 ] || exit 0
  [ -n "${DISPLAY:-}" ] || { echo "wine-run: --x11 needs DISPLAY" >&2; exit 2; }
fi
exec wine "$@"
