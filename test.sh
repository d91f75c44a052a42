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
# A window test (resource "screens") runs a screen, the program, often a
# simulated unit and text recognition, and waits on them with timeouts: at
# most one of them per two processors, so that each keeps its share.
screens=$((jobs / 2 > 1 ? jobs / 2 : 1))
printf '{"version":{"major":1,"minor":0},"local":[{"screens":[{"id":"0","slots":%d}]}]}\n' "$screens" \
  > build-check/resources.json
ctest --test-dir build-check --output-on-failure -j "$jobs" --no-tests=error \
  --resource-spec-file "$PWD/build-check/resources.json"

windows=${RUN_WINDOWS_TESTS:-auto}
if [ "$windows" = auto ]; then
  windows=0
  if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then windows=1; fi
fi
if [ "$windows" = 1 ]; then
  scripts/test-windows.sh --subset
fi
