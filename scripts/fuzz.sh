#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Long fuzzing with libFuzzer: scripts/fuzz.sh TARGET [SECONDS]
# Builds the fuzz preset, copies the seed corpus to a scratch folder and runs.
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
seconds=${2:-600}
scripts/bootstrap.sh
scripts/build.sh fuzz "$target"
seeds=$(cat build-fuzz/fuzz-seeds/"$target")
work=build-fuzz/corpus/$target
mkdir -p "$work"
[ -n "$seeds" ] && cp -n "$seeds"/* "$work"/ 2>/dev/null || true
exec build-fuzz/bin/"$target" -max_total_time="$seconds" -print_final_stats=1 "$work"
