#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/demo-package.sh DIR
# Packs a sample firmware package for a Fullsize into DIR/sample.dat from
# random component files left beside it: main-board code and patch area
# 1.502 (main.bin, patch.bin), sub-board (sub.bin) and keyboard controller
# code (keys.bin). The demo and the updater windows start from it.
set -euo pipefail
dir=$1
bin=$(cd "$(dirname "$0")/.." && pwd)/build/bin
mkdir -p "$dir"
head -c 200000 /dev/urandom >"$dir/main.bin"
head -c 60000 /dev/urandom >"$dir/patch.bin"
head -c 4000 /dev/urandom >"$dir/sub.bin"
head -c 3000 /dev/urandom >"$dir/keys.bin"
"$bin/corvantide-flash" pack --edition FS -o "$dir/sample.dat" \
  "R8 code=$dir/main.bin:1.502" "R8 patch=$dir/patch.bin:1.502" \
  "stm32 code=$dir/sub.bin:0.9" "stm32F030 code=$dir/keys.bin:0.4"
