#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Windows programs and their tests with mingw-w64 into
# build-windows/: scripts/build-windows.sh [targets...] (everything by default).
# Installs what it needs from Debian first, and builds libpng, libjpeg-turbo
# and libusb-1.0 for mingw from Debian's sources once per machine
# (scripts/build-windows-libraries.sh). The programs are linked statically;
# the DLLs they still load (all of them parts of Windows) are listed at the
# end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh windows
libraries=$(scripts/build-windows-libraries.sh)
cmake --preset windows -DCORVANTIDE_WINDOWS_LIBRARIES="$libraries" >/dev/null
jobs=${CORVANTIDE_JOBS:-$(nproc)}
if [ $# -gt 0 ]; then
  cmake --build build-windows -j "$jobs" --target "$@"
else
  cmake --build build-windows -j "$jobs"
fi
for program in corvantide-flash corvantide-manager-cli corvantide-updater corvantide-manager; do
  exe=build-windows/bin/$program.exe
  [ -f "$exe" ] || continue
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p' | sort | tr '\n' ' ')
  echo "$exe loads: $dlls"
done
