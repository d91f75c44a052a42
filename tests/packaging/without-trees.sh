#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test script against an installed tree as its user would have it:
# in a private mount namespace where the source and build trees are empty,
# so a program that still reached into a tree fails.
#   without-trees.sh SOURCE_DIR BUILD_DIR SCRIPT [ARGUMENTS...]
# Where no mount namespace can be made, the script runs in plain sight (the
# RUNPATH and build-path checks of install-tree.sh still hold).
set -euo pipefail
source_dir=$1 build_dir=$2 script=$3
shift 3

# The script may lie in a tree that is about to disappear.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$script" "$work/"
script=$work/$(basename "$script")

hide='
  for tree in "$1" "$2"; do
    [ -d "$tree" ] && mount -t tmpfs -o size=1m tmpfs "$tree"
  done
  shift 2
  exec "$@"'
if unshare --mount --propagation private true 2>/dev/null; then
  unshare --mount --propagation private bash -c "$hide" hide "$build_dir" "$source_dir" "$script" "$@"
else
  echo "note: no private mount namespace here: the trees stay visible"
  "$script" "$@"
fi
