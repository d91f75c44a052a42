#!/usr/bin/env bash
# Runs a test script against an installed tree as its user would have it:
# in a private mount namespace where the source and build trees are empty
# and the prefix is read-only (as /usr is to a user), so a program that
# still reached into a tree, or wrote beside itself, fails.
#   without-trees.sh SOURCE_DIR BUILD_DIR PREFIX SCRIPT [ARGUMENTS...]
# Where no mount namespace can be made, the script runs in plain sight and
# is told so by CORVANTIDE_TREES_VISIBLE=1.
set -euo pipefail
source_dir=$1 build_dir=$2 prefix=$3 script=$4
shift 4

# The script may lie in a tree that is about to disappear.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$script" "$work/"
script=$work/$(basename "$script")

hide='
  for tree in "$1" "$2"; do
    [ -d "$tree" ] && mount -t tmpfs -o size=1m tmpfs "$tree"
  done
  mount --bind "$3" "$3" && mount -o remount,bind,ro "$3"
  shift 3
  exec "$@"'
if unshare --mount --propagation private true 2>/dev/null; then
  unshare --mount --propagation private bash -c "$hide" hide "$build_dir" "$source_dir" "$prefix" "$script" "$@"
else
  echo "note: no private mount namespace here: the trees stay visible and the prefix writable"
  CORVANTIDE_TREES_VISIBLE=1 "$script" "$@"
fi
