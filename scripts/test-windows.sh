#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows programs and tests (scripts/build-windows.sh) and runs
# the tests under Wine (the windows' tests on Xvfb screens of their own, with
# Wine's X11 driver; the others without a display):
#   scripts/test-windows.sh [--subset] [ctest arguments...]
# for example -L e2e or -R single_instance. --subset builds and runs only
# the tests of what differs on Windows and the end-to-end runs of both
# programs, and of the two windows only that each starts and updates or
# connects (what ./test.sh, and so CI, runs); without it, every test.
# Tests that need what only Linux has (umockdev) carry a label that keeps
# them out of the Windows build.
set -euo pipefail
cd "$(dirname "$0")/.."

subset_tests=(
  windows_driver_interface_tests usb_links_tests single_instance_tests updater_win_tests
  manager_windows_tests flash_update_tests flash_cli_tests cli_manager_program_tests
)
subset_windows=(corvantide_updater_window corvantide_manager_Standalone windows_gui_host_tools)
subset_window_tests='gui\.corvantide-updater\.update|gui\.corvantide-manager\.connects'

if [ "${1:-}" = --subset ]; then
  shift
  scripts/build-windows.sh corvantide-flash corvantide-manager-cli single_instance_probe "${subset_tests[@]}" \
    "${subset_windows[@]}"
  pattern=$(IFS='|'; echo "${subset_tests[*]}")
  set -- -R "^(($pattern)\\.|($subset_window_tests)\$)" "$@"
else
  scripts/build-windows.sh
fi

# The first program under Wine makes the prefix (scripts/wine-run.sh).
start=$(date +%s%N)
scripts/wine-run.sh cmd /c exit
echo "test-windows: Wine ready in $((($(date +%s%N) - start) / 1000000)) ms"
ctest --test-dir build-windows --output-on-failure -j "${CORVANTIDE_JOBS:-$(nproc)}" --no-tests=error "$@"
