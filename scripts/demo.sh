#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The demo that ./run.sh shows: builds a sample multi-component package,
# inspects it, flashes it into a simulated Fullsize and shows that the flash
# the unit holds afterwards equals the package, component by component.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

scripts/demo-package.sh "$work"
"$bin/corvantide-flash" inspect "$work/sample.dat"
echo
"$bin/corvantide-flash" flash "$work/sample.dat" --simulate FS --yes \
  --dump-flash "$work/flash" --log "$work/PC_R8.log"
echo
echo "Flash of the simulated unit against the package:"
check() {
  cmp "$1" "$work/flash/$2"
  printf '  %-16s = %s (%d bytes)\n' "$(basename "$1")" "$2" "$(stat -c %s "$1")"
}
check "$work/main.bin" main-40020000.bin
check "$work/patch.bin" main-47F00000.bin
check "$work/sub.bin" sub-08010000.bin
check "$work/keys.bin" keyboard-08002800.bin
echo "All components match."

echo
# The manager's command-line tool with a simulated Grande: who it is, and one
# of its banks pulled into a bank file.
unit="GR:latency=1,bandwidth=1000000,state=$work/unit"
"$bin/corvantide-manager-cli" info --virtual "$unit"
"$bin/corvantide-manager-cli" pull A "$work/bank-a.corva" --virtual "$unit"
"$bin/corvantide-manager-cli" bank ls "$work/bank-a.corva" | sed -n 1,5p

echo
# Backup and restore of a simulated Grande: every bank pulled into a bank
# file, a backup, two banks overwritten, the restore, and every bank pulled
# and compared again.
cli="$bin/corvantide-manager-cli"
grande="GR:state=$work/grande"
pull_all() {
  mkdir -p "$1"
  for bank in A B C D E F G H M1 M2 M3 M4 M5; do
    case $bank in M*) ext=corvamulti ;; *) ext=corva ;; esac
    "$cli" pull "$bank" "$1/$bank.$ext" --virtual "$grande" 2>/dev/null
  done
}
pull_all "$work/before"
"$cli" backup "$work/grande.corvagrdbackup" --virtual "$grande"
"$cli" push "$work/before/B.corva" A --virtual "$grande" 2>/dev/null
"$cli" push "$work/before/M2.corvamulti" M1 --virtual "$grande" 2>/dev/null
echo "Changed the unit: bank A now holds bank B's patches, M1 holds M2's multis."
"$cli" restore "$work/grande.corvagrdbackup" --yes --virtual "$grande"
pull_all "$work/after"
echo "Banks of the simulated Grande after the restore against before the backup:"
for file in "$work"/before/*; do
  cmp "$file" "$work/after/$(basename "$file")"
  printf '  %-14s same (%d bytes)\n' "$(basename "$file")" "$(stat -c %s "$file")"
done
echo "Every bank came back."
