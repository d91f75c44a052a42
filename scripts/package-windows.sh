#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the four Windows programs (scripts/build-windows.sh) and packs them:
#   build-windows/package/corvantide-VERSION-setup.exe   the installer (NSIS)
#   build-windows/package/corvantide-VERSION-windows.zip the same programs, portable
# with the licence texts: the programs' own, and those of the libraries
# linked into them. With --test, the installer is then tried in a fresh Wine
# prefix (tests/packaging/windows_gui/installer_test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
test=0
[ "${1:-}" = --test ] && test=1
programs=(corvantide-updater corvantide-manager corvantide-flash corvantide-manager-cli)
scripts/build-windows.sh corvantide_updater_window corvantide_manager_Standalone corvantide-flash \
  corvantide-manager-cli windows_gui_host_tools >/dev/null
libraries=$(scripts/build-windows-libraries.sh)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)

out=build-windows/package
stage=$out/corvantide-$version
rm -rf "$out"
mkdir -p "$stage/licences"
for program in "${programs[@]}"; do
  cp "build-windows/bin/$program.exe" "$stage/"
done
# Text files for Windows readers: CRLF line ends.
crlf() { sed 's/$/\r/' "$1" >"$2"; }
crlf LICENSE "$stage/licences/COPYING.txt"
crlf updater_widgets/fonts/LiberationSans-LICENSE "$stage/licences/LiberationSans.txt"
crlf manager/gui/looks/fonts/OpenSans-LICENSE "$stage/licences/OpenSans.txt"
crlf /usr/share/doc/juce-modules-source/copyright "$stage/licences/JUCE.txt"
for licence in "$libraries"/licences/*; do
  crlf "$licence" "$stage/licences/$(basename "${licence%.*}").txt"
done

size_kb=$(du -sk "$stage" | cut -f1)
setup=corvantide-$version-setup.exe
makensis -V2 -DVERSION="$version" -DSTAGE="$(realpath "$stage")" -DOUTFILE="$(realpath "$out")/$setup" \
  -DSIZE_KB="$size_kb" packaging/windows/corvantide.nsi
zip=corvantide-$version-windows.zip
(cd "$out" && zip -qr9 "$zip" "corvantide-$version")
ls -l "$out/$setup" "$out/$zip" | awk '{ print $5, $9 }'
if [ $test = 1 ]; then
  tests/packaging/windows_gui/installer_test.sh "$out/$setup" build-windows/host/gui_wm build-windows/screenshots
fi
