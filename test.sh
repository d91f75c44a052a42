#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test but long fuzzing.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap.sh
scripts/check-format.sh
scripts/build.sh default
jobs=$(nproc)
ctest --test-dir build --output-on-failure -j "$jobs" --no-tests=error
