#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages and checks them with lintian:
#   scripts/package.sh [OUTPUT_DIR]      (default build/packages)
# Makes corvantide-updater_VERSION_ARCH.deb, corvantide-manager_VERSION_ARCH.deb
# and corvantide_VERSION_ARCH.deb, which installs both. Builds only what is
# installed (the default preset's build tree), then runs CPack; stops when
# lintian finds an error, and shows its warnings.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/packages}")
scripts/bootstrap.sh
scripts/build.sh default corvantide_installables
rm -rf "$out"
cpack --config build/CPackConfig.cmake -B "$out"
rm -rf "$out/_CPack_Packages"
status=0
for deb in "$out"/*.deb; do
  echo "lintian $(basename "$deb"):"
  lintian --fail-on error --tag-display-limit 0 "$deb" || status=1
done
[ $status -eq 0 ] || { echo "lintian found errors" >&2; exit 1; }
echo
echo "Packages in $out:"
ls -1 "$out"/*.deb
echo "Install them with: sudo apt install $out/corvantide*.deb"
