#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# installer_test.sh SETUP GUI_WM SHOTS
# The Windows installer in a fresh Wine prefix, on an Xvfb screen with
# Wine's X11 driver:
#   1. a silent install (/S) puts the four programs, the licences and the
#      uninstaller into Program Files\Corvantide, the Start-menu shortcuts,
#      the "Open with" entry of .dat packages, .corva and .corvamulti opened
#      by the manager and the Apps & features entry (version and publisher);
#   2. each installed program answers --version;
#   3. the update window starts from the installed place and ends when
#      asked to close, as its close box does;
#   4. a silent uninstall leaves none of it behind, the user's files in
#      Documents stay; an extension another program took over meanwhile
#      stays that program's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
. "$root/tests/gui/xvfb_screen.sh"
setup=$(realpath "$1") wm=$2 shots=$3

work=$(mktemp -d)
xvfb_pid= program_pid=
export WINEPREFIX=$work/prefix
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  wineserver --kill 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "installer_test: $*" >&2
  [ -s "$work/err" ] && sed 's/^/  program: /' "$work/err" >&2
  exit 1
}
say() { echo "installer_test: $*"; }
run() { "$root/scripts/wine-run.sh" --x11 "$@"; }

start_screen "$work" "$wm" || fail "no screen"
mkdir -p "$shots"
run || fail "no Wine prefix"
installed=$WINEPREFIX/drive_c/Program\ Files/Corvantide
menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Corvantide
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvantide'
documents=$WINEPREFIX/drive_c/users/$(id -un)/Documents/Varnel/Corvantide
mkdir -p "$documents"
echo "a bank" >"$documents/mine.corva"

run "$setup" /S 2>"$work/err" || fail "the silent install failed"
wineserver --wait
for file in corvantide-updater.exe corvantide-manager.exe corvantide-flash.exe corvantide-manager-cli.exe \
  uninstall.exe licences/COPYING.txt licences/libpng.txt licences/libjpeg-turbo.txt licences/libusb-1.0.txt; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ -f "$menu/Corvantide Updater.lnk" ] && [ -f "$menu/Corvantide Manager.lnk" ] || fail "no Start-menu shortcuts"
run reg query "$uninstall_key" >"$work/key" 2>/dev/null || fail "no Apps & features entry"
grep -q "DisplayVersion.*2\.1\.0" "$work/key" && grep -q "Publisher.*Corvantide" "$work/key" ||
  fail "the Apps & features entry lacks version or publisher: $(tr -d '\r' <"$work/key")"
run reg query 'HKLM\Software\Classes\.dat\OpenWithProgids' /v Corvantide.FirmwarePackage >/dev/null 2>&1 ||
  fail "the updater is not offered for .dat packages"
# A key's default value, as reg prints it: "(Default)    REG_SZ    VALUE".
default_of() { run reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'; }
for type in .corva=Corvantide.Bank .corvamulti=Corvantide.MultiBank; do
  extension=${type%%=*} progid=${type#*=}
  [ "$(default_of "HKLM\\Software\\Classes\\$extension")" = "$progid" ] || fail "$extension is not the manager's"
  command=$(default_of "HKLM\\Software\\Classes\\$progid\\shell\\open\\command")
  [ "$command" = '"C:\Program Files\Corvantide\corvantide-manager.exe" "%1"' ] ||
    fail "$extension opens with: $command"
done
say "installed"

for program in corvantide-updater corvantide-manager corvantide-flash corvantide-manager-cli; do
  version=$(run "C:\\Program Files\\Corvantide\\$program.exe" --version 2>"$work/err" | tr -d '\r')
  grep -q "2\.1\.0" <<<"$version" || fail "$program --version says \"$version\""
done
say "every program answers --version"

run "C:\\Program Files\\Corvantide\\corvantide-updater.exe" >"$work/out" 2>"$work/err" &
program_pid=$!
window=
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --name '^Corvantide Updater$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || fail "the installed updater ended before its window appeared"
  sleep 0.1
done
[ -n "$window" ] || fail "the installed updater shows no window"
sleep 1
import -window "$window" "$shots/installed-corvantide-updater.png"
"$wm" close "$window" || fail "could not ask the window to close"
ends_within "$program_pid" 100 || fail "the installed updater still runs after its window was closed"
status=0
wait "$program_pid" || status=$?
program_pid=
[ $status -eq 0 ] || fail "the installed updater ended with status $status"
say "the installed updater's window opens and closes"

# Another program takes .corvamulti over before the uninstall.
run reg add 'HKLM\Software\Classes\.corvamulti' /ve /d Other.Program /f >/dev/null 2>&1 || fail "reg add"
run "C:\\Program Files\\Corvantide\\uninstall.exe" /S 2>"$work/err" || fail "the silent uninstall failed"
# The uninstaller goes on from a copy of itself.
wineserver --wait
[ ! -e "$installed" ] || fail "left behind: $(cd "$installed" && find . | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the Start-menu folder is left behind"
run reg query "$uninstall_key" >/dev/null 2>&1 && fail "the Apps & features entry is left behind"
for key in Corvantide.FirmwarePackage Corvantide.Bank Corvantide.MultiBank .corva; do
  run reg query "HKLM\\Software\\Classes\\$key" >/dev/null 2>&1 && fail "$key is left behind"
done
[ "$(default_of 'HKLM\Software\Classes\.corvamulti')" = Other.Program ] ||
  fail "the uninstaller took .corvamulti from the program that took it over"
run reg query 'HKLM\Software\Classes\.corvamulti\OpenWithProgids' >/dev/null 2>&1 &&
  fail ".corvamulti still offers the manager"
[ -f "$documents/mine.corva" ] || fail "the uninstaller removed the user's files"
say "passed"
