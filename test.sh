#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test but long fuzzing.
# The tests' build is the check preset (build-check/: -O1 without debug
# information, a third less compile time; scripts/build.sh default
# builds what ./run.sh and the benchmarks use).
# The Windows cross build and its tests under Wine run too when
# RUN_WINDOWS_TESTS=1 (which installs mingw-w64 and Wine) or, unless
# RUN_WINDOWS_TESTS=0, when both are installed already.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap.sh
scripts/check-format.sh
scripts/check-thread-safety.sh
scripts/build.sh check
jobs=$(nproc)
ctest --test-dir build-check --output-on-failure -j "$jobs" --no-tests=error

windows=${RUN_WINDOWS_TESTS:-auto}
if [ "$windows" = auto ]; then
  windows=0
  if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then windows=1; fi
fi
if [ "$windows" = 1 ]; then
  scripts/test-windows.sh --subset
fi
