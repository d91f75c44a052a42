#!/usr/bin/env bash
# Builds the Windows programs and tests (scripts/build-windows.sh) and runs
# the tests under Wine, without a display: scripts/test-windows.sh [ctest
# arguments...], for example -L e2e or -R single_instance.
# Tests that need what only Linux has (umockdev, ALSA) carry labels that
# keep them out of the Windows build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
# The first program under Wine makes the prefix (scripts/wine-run.sh).
start=$(date +%s%N)
scripts/wine-run.sh cmd /c exit
echo "test-windows: Wine ready in $((($(date +%s%N) - start) / 1000000)) ms"
ctest --test-dir build-windows --output-on-failure -j "${CORVANTIDE_JOBS:-$(nproc)}" --no-tests=error "$@"
