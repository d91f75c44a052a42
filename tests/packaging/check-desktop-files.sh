#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop files of an installed tree: menu entries, AppStream metainfo,
# file types and the udev rule pass their validators, and the file types
# work as meant, as GLib (and so the file managers) sees them:
# - bank and backup files are known by their extension although their
#   content is a ZIP archive, and open with the manager;
# - a firmware package is known by its header, whatever its name, and opens
#   with the updater; any other .dat file is left alone, and no program of
#   ours offers itself for files of no particular type.
#   check-desktop-files.sh PREFIX
set -euo pipefail
prefix=$1
share=$prefix/share
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

for entry in "$share"/applications/*.desktop; do
  [ -e "$entry" ] || continue
  desktop-file-validate "$entry" || fail "desktop-file-validate $(basename "$entry")"
done
# Pedantic too, and nothing said but one hint: the ids keep the capital of
# their desktop files' reverse-DNS names (org.corvantide.Manager), as the
# menu entries, icons and file-type defaults are named.
for metainfo in "$share"/metainfo/*.xml; do
  [ -e "$metainfo" ] || continue
  appstreamcli validate --no-net --no-color --pedantic "$metainfo" >"$work/appstream.txt" 2>&1 ||
    fail "appstreamcli validate $(basename "$metainfo"): $(cat "$work/appstream.txt")"
  said=$(grep -E '^[EWIP]: ' "$work/appstream.txt" | grep -v -E '^P: [^ ]+ cid-contains-uppercase-letter ' || true)
  [ -z "$said" ] || fail "appstreamcli validate --pedantic $(basename "$metainfo"): $said"
done

# The file types: well-formed, accepted by update-mime-database without a
# word, and in a database of their own next to the system's.
export XDG_DATA_DIRS=$work/share:/usr/share XDG_DATA_HOME=$work/home/data
export XDG_CONFIG_HOME=$work/home/config XDG_CONFIG_DIRS=$work/etc HOME=$work/home
mkdir -p "$work/share/mime/packages" "$work/share/applications"
for types in "$share"/mime/packages/*.xml; do
  xmllint --noout "$types" || fail "xmllint $(basename "$types")"
  cp "$types" "$work/share/mime/packages/"
done
update-mime-database "$work/share/mime" >"$work/mime.txt" 2>&1
[ ! -s "$work/mime.txt" ] || fail "update-mime-database: $(cat "$work/mime.txt")"
cp "$share"/applications/*.desktop "$work/share/applications/" 2>/dev/null || true
update-desktop-database "$work/share/applications"
# GLib lists a menu entry only when its program is on the PATH.
export PATH=$prefix/bin:$PATH

type_of() { gio info -a standard::content-type "$1" | sed -n 's/.*standard::content-type: //p'; }
expect_type() {
  local got
  got=$(type_of "$1")
  [ "$got" = "$2" ] || fail "$(basename "$1") is '$got', not $2"
}
"$prefix/bin/corvantide-manager-cli" bank new "$work/bank.corva" >/dev/null
"$prefix/bin/corvantide-manager-cli" bank new "$work/multi.corvamulti" >/dev/null
cp "$work/bank.corva" "$work/unit.corvabackup"
cp "$work/bank.corva" "$work/grande.corvagrdbackup"
cp "$work/bank.corva" "$work/bank.zip"
printf 'R8Pack\0FS' >"$work/firmware.dat"
head -c 200 /dev/zero >"$work/other.dat"
expect_type "$work/bank.corva" application/x-corvantide-bank
expect_type "$work/multi.corvamulti" application/x-corvantide-multibank
expect_type "$work/unit.corvabackup" application/x-corvantide-backup
expect_type "$work/grande.corvagrdbackup" application/x-corvantide-grande-backup
expect_type "$work/bank.zip" application/zip
expect_type "$work/firmware.dat" application/x-corvantide-firmware
[ "$(type_of "$work/other.dat")" != application/x-corvantide-firmware ] || fail "any .dat file counts as firmware"

default_of() { gio mime "$1" | sed -n '1s/.*: //p'; }
expect_default() {
  [ -e "$share/applications/$2" ] || return 0
  local got
  got=$(default_of "$1")
  [ "$got" = "$2" ] || fail "$1 opens with '$got', not $2"
}
expect_default application/x-corvantide-firmware org.corvantide.Updater.desktop
# The manager opens the bank, multi bank and backup files given to it.
for type in bank multibank backup grande-backup; do
  expect_default "application/x-corvantide-$type" org.corvantide.Manager.desktop
done
for type in application/octet-stream application/zip text/plain; do
  ! gio mime "$type" | grep -q corvantide || fail "a program of ours offers itself for $type"
done

rule=$prefix/lib/udev/rules.d/60-corvantide.rules
if udevadm verify --help >/dev/null 2>&1; then
  udevadm verify "$rule" || fail "udevadm verify"
else
  "$(dirname "$0")/check-udev-rule.sh" "$rule" || fail "the udev rule"
fi

[ $failed -eq 0 ] && echo "Menu entries, metainfo, file types and the udev rule are valid and work as meant."
exit $failed
