#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install into a scratch prefix: exactly the expected files, and
# programs that carry no path of the source or build tree.
#   install-tree.sh SOURCE_DIR BUILD_DIR PREFIX PROGRAM...
set -euo pipefail
source "$(dirname "$0")/installed-files.sh"
source_dir=$1 build_dir=$2 prefix=$3
shift 3
programs=("$@")

rm -rf "$prefix"
cmake --install "$build_dir" --prefix "$prefix" --strip >/dev/null

failed=0
expected=$(for component in flash updater manager; do installed_files "$component" "${programs[@]}"; done | sort)
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
if [ "$expected" != "$actual" ]; then
  echo "FAIL: the installed files differ from the expected ones (< expected, > installed):"
  diff <(echo "$expected") <(echo "$actual") | grep '^[<>]' || true
  failed=1
fi

for program in "$prefix"/bin/*; do
  if readelf -d "$program" | grep -E 'RPATH|RUNPATH'; then
    echo "FAIL: $program has a library search path"
    failed=1
  fi
  # Both trees: the build tree need not lie inside the source tree.
  for tree in "$source_dir" "$build_dir"; do
    if strings -a "$program" | grep -F -m 3 "$tree"; then
      echo "FAIL: $program names $tree"
      failed=1
    fi
  done
done
[ $failed -eq 0 ] && echo "Installed ${#programs[@]} programs; $(echo "$actual" | wc -l) files as expected."
exit $failed
