#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages CPack makes of the build tree:
# - corvantide-flash, corvantide-updater and corvantide-manager hold exactly
#   their component's files (and the copyright file, changelog and lintian
#   overrides); their Depends come from dpkg-shlibdeps, and corvantide-flash
#   pulls in no X library; Built-Using names the JUCE source package;
# - corvantide, of every architecture, depends on the three;
# - every program is built with Debian's hardening (hardening-check; the
#   compiled-in part where the tree was built with it), carries no
#   .comment section, and its debug information is in the package's -dbgsym
#   package under its build id;
# - lintian -I -E --pedantic shows no tag but those overridden with a reason.
#   check-packages.sh BUILD_DIR VERSION HOMEPAGE HARDENED PROGRAM...
# HARDENED is ON when the tree was compiled with CORVANTIDE_HARDENING.
set -euo pipefail
source "$(dirname "$0")/installed-files.sh"
source_dir=$(realpath "$(dirname "$0")/../..")
build_dir=$1 version=$2 homepage=$3 hardened=$4
shift 4
programs=("$@")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

start=$SECONDS
cpack --config "$build_dir/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log"
  exit 1
}
echo "cpack: $((SECONDS - start)) s"
arch=$(dpkg --print-architecture)

# Debian's flags (dpkg-buildflags with hardening=+all) for amd64 in this
# release ask for no branch protection (-fcf-protection), which
# hardening-check looks for nonetheless.
hardening_skips=(--nocfprotection)
case $hardened in
  ON | on | 1 | TRUE | true | YES | yes) ;;
  *) hardening_skips+=(--nofortify --nostackprotector) ;;
esac

check_package() {
  local package=$1 component=$2 needs=$3 refuses=${4:-} package_arch=${5:-$arch}
  local deb=$out/${package}_${version}_$package_arch.deb
  [ -f "$deb" ] || {
    fail "no $(basename "$deb") among: $(ls "$out")"
    return
  }
  local expected actual depends
  expected=$( (
    [ -z "$component" ] || installed_files "$component" "${programs[@]}"
    echo "share/doc/$package/copyright"
    echo "share/doc/$package/changelog.gz"
    [ ! -e "$source_dir/packaging/debian/$package.lintian-overrides" ] || echo "share/lintian/overrides/$package"
  ) | sort)
  actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort)
  [ "$expected" = "$actual" ] ||
    fail "$package holds other files (< expected, > in it): $(diff <(echo "$expected") <(echo "$actual") | grep '^[<>]')"
  depends=$(dpkg-deb -f "$deb" Depends)
  local need
  for need in $needs; do
    [[ $depends == *"$need"* ]] || fail "$package depends on '$depends', without $need"
  done
  for refused in $refuses; do
    [[ $depends != *"$refused"* ]] || fail "$package depends on $refused: '$depends'"
  done
  [ "$(dpkg-deb -f "$deb" Homepage)" = "$homepage" ] || fail "$package's homepage is '$(dpkg-deb -f "$deb" Homepage)'"
  echo "$package: $(echo "$actual" | wc -l) files; Depends: $depends"
  [ -n "$component" ] || return 0

  local built_using
  built_using=$(dpkg-deb -f "$deb" Built-Using)
  if [ "$package" != corvantide-flash ]; then
    [[ $built_using == "juce (= $(dpkg-query -W -f='${source:Version}' juce-modules-source))"* ]] ||
      fail "$package is built using '$built_using', not the JUCE it was built from"
  fi
  local tree=$out/$package
  dpkg-deb -x "$deb" "$tree"
  local debug_tree=$out/$package-dbgsym
  local debug=$out/${package}-dbgsym_${version}_$arch.ddeb
  if [ -f "$debug" ]; then
    dpkg-deb -x "$debug" "$debug_tree"
  else
    fail "no $(basename "$debug")"
  fi
  local program id
  for program in "$tree"/usr/bin/*; do
    hardening-check --quiet "${hardening_skips[@]}" "$program" || fail "$(hardening-check "${hardening_skips[@]}" "$program")"
    if readelf -S -W "$program" | grep -q -F ' .comment '; then fail "$program has a .comment section"; fi
    id=$(readelf -n "$program" | sed -n 's/.*Build ID: //p')
    [ -f "$debug_tree/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] ||
      fail "$(basename "$program")'s debug information (build id $id) is not in $(basename "$debug")"
  done
}

# The windows need the X11 libraries JUCE opens at run time; the
# command-line updater none.
check_package corvantide-flash flash "libusb-1.0-0 libc6" "libx11-6 libxext6 libfreetype6"
check_package corvantide-updater updater "corvantide-flash (= $version) libusb-1.0-0 libc6 libx11-6"
check_package corvantide-manager manager "libasound2 libc6 libx11-6"
check_package corvantide "" "corvantide-flash (= $version) corvantide-updater (= $version) corvantide-manager (= $version)" "" all

# lintian's every tag, informational and pedantic ones too, over all the
# packages at once; an overridden one shows only with its reason in the
# override file. Notes (N:) are lintian's own messages.
status=0
start=$SECONDS
lintian -I -E --pedantic --tag-display-limit 0 "$out"/*.deb "$out"/*.ddeb >"$out/lintian.txt" 2>"$out/lintian.err" || status=$?
echo "lintian: $((SECONDS - start)) s"
sed 's/^/  lintian /' "$out/lintian.txt"
# A -dbgsym package's documentation is a link to its package's, as
# debhelper makes it; lintian, given packages without their source, cannot
# tell that the link stays within one source, and a debug package may hold
# no override file to say so.
sed -i -E '/^I: [a-z-]+-dbgsym: cannot-check-whether-usr-share-doc-symlink-points-to-foreign-package$/d' "$out/lintian.txt"
# The test preset compiles neither the hardening nor debug information in.
if [ ${#hardening_skips[@]} -gt 1 ]; then
  sed -i -E '/ (hardening-no-fortify-functions|debug-file-with-no-debug-symbols) /d' "$out/lintian.txt"
fi
if grep -q -E '^[EWIPX]: ' "$out/lintian.txt"; then
  fail "lintian shows tags without a reason"
elif [ $status -ne 0 ] && [ ! -s "$out/lintian.txt" ]; then
  fail "lintian did not run: $(cat "$out/lintian.err")"
fi
exit $failed
