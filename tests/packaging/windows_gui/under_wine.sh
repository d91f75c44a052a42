#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# under_wine.sh TEST [ARGS...]: runs a window test whose programs run under
# Wine on the test's own X screen (scripts/wine-run.sh --x11), and ends the
# Wine server afterwards: the next test's screen is another one.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build-windows/wineprefix-x11}
# A new prefix takes seconds, which no window's start may include.
"$root/scripts/wine-run.sh" --x11
# The Windows user's folder in the prefix (Documents, AppData), for the
# tests that look at what a program keeps there.
export WINE_USER_FOLDER=$WINEPREFIX/drive_c/users/$(id -un)
# Wine's own words on a program's standard error (such as that it may not
# read the volume label of the drive the Linux files are on) are not the
# program's.
export not_the_programs='^wine: '
status=0
"$@" || status=$?
wineserver --kill 2>/dev/null || true
wineserver --wait 2>/dev/null || true
exit $status
