#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the installed udev rule gives, as udev applies it to a simulated USB
# device (umockdev), for each product id it names and one it does not:
# - the user at the seat reaches a unit in update mode: the device carries
#   the "uaccess" tag, for which logind gives the seat's active session
#   read and write access;
# - a user who is not at the seat (logged in over SSH), whatever groups
#   they are in, does not: the rule sets no group and no mode that grants
#   them access;
# - a device of another product id is left alone.
# And the updater's AppStream metainfo names exactly the rule's product ids.
#   check-udev-access.sh RULES_FILE METAINFO
# udevadm test writes udev's database under /run: it runs in a private
# mount namespace with /run and the local rules folder its own.
set -euo pipefail
rule=$(realpath "$1") metainfo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

vendor=$(grep -o -m1 -E 'ATTR\{idVendor\}=="[0-9a-f]{4}"' "$rule" | grep -o -E '[0-9a-f]{4}')
products=$(grep -o -E 'ATTR\{idProduct\}=="[^"]*"' "$rule" | sed -E 's/.*=="(.*)"/\1/' | tr '|' '\n' | sort -u)
listed=$(grep -o -E '<modalias>usb:v[0-9A-F]{4}p[0-9A-F]{4}d\*</modalias>' "$metainfo" |
  sed -E 's/.*usb:v([0-9A-F]{4})p([0-9A-F]{4}).*/\1 \2/' | tr 'A-F' 'a-f' | sort -u)
expected=$(for product in $products; do echo "$vendor $product"; done)
[ "$listed" = "$expected" ] ||
  fail "the metainfo's modalias list ($(echo $listed)) is not the rule's ids ($(echo $expected))"

if ! unshare --mount --propagation private true 2>/dev/null || [ ! -d /etc/udev/rules.d ]; then
  echo "note: no private mount namespace here: the rule's effect is not tried"
  exit $failed
fi

# One simulated device per product id, and one the rule does not name.
other=ffff
number=1
for product in $products $other; do
  number=$((number + 1))
  cat >>"$work/devices.umockdev" <<DEVICE
P: /devices/pci0000:00/0000:00:14.0/usb1/1-$number
N: bus/usb/001/00$number
E: DEVNAME=/dev/bus/usb/001/00$number
E: DEVTYPE=usb_device
E: DRIVER=usb
E: SUBSYSTEM=usb
E: PRODUCT=${vendor#0}/$product/100
A: idVendor=$vendor
A: idProduct=$product
A: bDeviceClass=ff

DEVICE
done

apply='
  mount -t tmpfs tmpfs /run
  mount -t tmpfs tmpfs /etc/udev/rules.d
  cp "$1" /etc/udev/rules.d/
  shift
  exec umockdev-run --device "$@"'
number=1
for product in $products $other; do
  number=$((number + 1))
  out=$work/$product.txt
  unshare --mount --propagation private bash -c "$apply" apply "$rule" "$work/devices.umockdev" -- \
    udevadm test --action=add "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-$number" >"$out" 2>&1 ||
    fail "udevadm test of $vendor:$product: $(tail -5 "$out")"
  # What the device node gets: the last GROUP and MODE any rule set (none:
  # root and 0600, udev's default), and its tags.
  group=$(sed -n -E 's/.* GROUP ([0-9]+)$/\1/p' "$out" | tail -1)
  mode=$(sed -n -E 's/.* MODE (0?[0-7]{3})$/\1/p' "$out" | tail -1)
  mode=${mode:-0600}
  tags=$(sed -n 's/^TAGS=//p' "$out")
  at_seat=no
  [[ $tags == *:uaccess:* ]] && at_seat=yes
  # A user away from the seat, even in every group: access only through the
  # group (other than root's) or other permission bits.
  away=no
  if [ -n "$group" ] && [ "$group" != 0 ] && [ $((8#$mode & 8#060)) -eq $((8#060)) ]; then away=yes; fi
  [ $((8#$mode & 8#006)) -eq $((8#006)) ] && away=yes
  if [ "$product" = $other ]; then
    [ $at_seat = no ] && [ $away = no ] || fail "$vendor:$product, not ours, is opened to users (tags $tags, group ${group:-root}, mode $mode)"
  else
    [ $at_seat = yes ] || fail "the user at the seat cannot reach $vendor:$product (tags $tags)"
    [ $away = no ] || fail "a user away from the seat reaches $vendor:$product (group ${group:-root}, mode $mode)"
  fi
done
[ $failed -eq 0 ] && echo "The rule opens $(echo $products | wc -w) product ids to the user at the seat alone; the metainfo lists them."
exit $failed
