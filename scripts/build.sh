#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds a preset: scripts/build.sh [PRESET] [targets...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true
dir=build
[ "$preset" = default ] || dir=build-$preset
# Configure every time: folders are found when configuring, so a new one
# would otherwise be missed by an existing build tree.
cmake --preset "$preset" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$dir" --target "$@"
else
  cmake --build "$dir"
fi
