#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages and checks them with lintian:
#   scripts/package.sh [OUTPUT_DIR]      (default build/packages)
# Makes corvantide-flash_VERSION_ARCH.deb, corvantide-updater_VERSION_ARCH.deb,
# corvantide-manager_VERSION_ARCH.deb, a -dbgsym_VERSION_ARCH.ddeb of each,
# and corvantide_VERSION_all.deb, which installs the three. Builds only what
# is installed (the default preset's build tree: RelWithDebInfo with
# Debian's hardening flags), then runs CPack; stops when lintian finds an
# error, and shows every other tag it has.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/packages}")
scripts/bootstrap.sh
scripts/build.sh default corvantide_installables
rm -rf "$out"
cpack --config build/CPackConfig.cmake -B "$out"
rm -rf "$out/_CPack_Packages"
# Every tag lintian has, pedantic ones too; those with a reason are
# overridden (packaging/debian/*.lintian-overrides).
lintian -I -E --pedantic --fail-on error --tag-display-limit 0 "$out"/*.deb "$out"/*.ddeb ||
  { echo "lintian found errors" >&2; exit 1; }

echo
echo "Packages in $out:"
ls -1 "$out"/*.deb
echo "Install them with: sudo apt install $out/corvantide*.deb"
echo "and their debug information with: sudo dpkg -i $out/corvantide*.ddeb"
