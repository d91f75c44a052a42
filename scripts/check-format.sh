#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a tracked C++ file differs from what clang-format makes of it,
# or when a source file, CMake file or script lacks its licence line.
# scripts/check-format.sh --fix rewrites the C++ files instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.h' '*.cpp' '*.inc')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
fi

mapfile -t licensed < <(git ls-files '*.h' '*.cpp' '*.inc' '*CMakeLists.txt' '*.cmake' '*.sh' .ci/run)
unlicensed=()
for file in "${licensed[@]}"; do
  [ -f "$file" ] || continue
  head -n 3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || unlicensed+=("$file")
done
if [ ${#unlicensed[@]} -gt 0 ]; then
  printf '%s: no "SPDX-License-Identifier: GPL-3.0-or-later" line in its first three lines\n' "${unlicensed[@]}" >&2
  exit 1
fi
