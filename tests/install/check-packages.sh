#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages CPack makes of the build tree: corvantide-updater and
# corvantide-manager hold exactly their component's files (and the copyright
# file and changelog), their Depends come from dpkg-shlibdeps, corvantide depends on both,
# and lintian finds no error in any of them (its warnings are shown).
#   check-packages.sh BUILD_DIR VERSION PROGRAM...
set -euo pipefail
source "$(dirname "$0")/installed-files.sh"
build_dir=$1 version=$2
shift 2
programs=("$@")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

cpack --config "$build_dir/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log"
  exit 1
}
arch=$(dpkg --print-architecture)

check_package() {
  local package=$1 component=$2 needs=$3
  local deb=$out/${package}_${version}_$arch.deb
  [ -f "$deb" ] || {
    fail "no $(basename "$deb") among: $(ls "$out")"
    return
  }
  local expected actual depends
  expected=$( (
    [ -z "$component" ] || installed_files "$component" "${programs[@]}"
    echo "share/doc/$package/copyright"
    echo "share/doc/$package/changelog.gz"
  ) | sort)
  actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort)
  [ "$expected" = "$actual" ] ||
    fail "$package holds other files (< expected, > in it): $(diff <(echo "$expected") <(echo "$actual") | grep '^[<>]')"
  depends=$(dpkg-deb -f "$deb" Depends)
  local need
  for need in $needs; do
    [[ $depends == *"$need"* ]] || fail "$package depends on '$depends', without $need"
  done
  echo "$package: $(echo "$actual" | wc -l) files; Depends: $depends"

  local status=0
  lintian --tag-display-limit 0 --fail-on error "$deb" >"$out/lintian.txt" 2>"$out/lintian.err" || status=$?
  sed 's/^/  lintian /' "$out/lintian.txt"
  if grep -q -E '^E: ' "$out/lintian.txt"; then
    fail "lintian finds errors in $package"
  elif [ $status -ne 0 ]; then
    fail "lintian did not run on $package: $(cat "$out/lintian.err")"
  fi
}

# The windows need the X11 libraries JUCE opens at run time.
check_package corvantide-updater updater "libusb-1.0-0 libc6 libx11-6"
check_package corvantide-manager manager "libasound2 libc6 libx11-6"
check_package corvantide "" "corvantide-updater (= $version) corvantide-manager (= $version)"
exit $failed
