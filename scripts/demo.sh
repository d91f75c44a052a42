#!/usr/bin/env bash
# The demo that ./run.sh shows: builds a sample package and inspects it.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

head -c 200000 /dev/urandom >"$work/main.bin"
head -c 4000 /dev/urandom >"$work/sub.bin"
"$bin/corvantide-flash" pack --edition FS -o "$work/sample.dat" \
  "R8 code=$work/main.bin:1.502" "stm32 code=$work/sub.bin:0.9"
"$bin/corvantide-flash" inspect "$work/sample.dat"

# The manager's command-line tool with a simulated Grande: who it is, and one
# of its banks pulled into a bank file.
unit="GR:latency=1,bandwidth=1000000,state=$work/unit"
"$bin/corvantide-manager-cli" info --virtual "$unit"
"$bin/corvantide-manager-cli" pull A "$work/bank-a.corva" --virtual "$unit"
"$bin/corvantide-manager-cli" bank ls "$work/bank-a.corva" | head -n 5
