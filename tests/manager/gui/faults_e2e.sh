#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# faults_e2e.sh MANAGER CLI GUI_WM SHOTS
# corvantide-manager when its bank files cannot be written, on an Xvfb screen
# in a scratch HOME against a simulated Grande. The tests run as root, who
# writes read-only files, so the script runs in a private mount namespace:
#   1. the patch folder bind-mounted read-only: a unit patch dragged onto a
#      slot of the shown bank, and a rename of another slot, both fail: the
#      file is as it was, the grid shows what the file holds (the cells look
#      as before), and a box naming the file and the reason stays open;
#   2. the patch folder a 256 KB tmpfs: 88 unit patches dragged into an empty
#      bank fill the disk part way: the file holds the first of them, in
#      order and whole, the grid shows those and no more, the box says what
#      was not saved and why, and closing the window changes nothing more.
# Exits 77 (skipped) where the machine refuses a mount namespace.
set -euo pipefail
if [ -z "${FAULTS_E2E_NAMESPACE:-}" ]; then
  if ! unshare --mount --propagation private true 2> /dev/null; then
    echo "faults_e2e: skipped: no private mount namespace here (unshare --mount is refused)"
    exit 77
  fi
  FAULTS_E2E_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi
. "$(dirname "$0")/../../gui/xvfb_screen.sh"
manager=$1 cli=$2 wm=$3 shots=$4

xvfb_harness faults_e2e
# The patch folder's mounts go before the scratch folder is removed.
trap '[ -n "${patches:-}" ] && umount "$patches" 2> /dev/null; harness_cleanup' EXIT
manager_pid=
fail_logs=("$work/err") fail_label=manager
on_fail() { [ -n "${DISPLAY:-}" ] && import -window root "$shots/corvantide-manager-faults-failed.png" 2> /dev/null || true; }
say() { echo "faults_e2e: $*"; }

start_screen "$work" "$wm" 1920x1200x24 || fail "no X screen"
mkdir -p "$shots"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
export XDG_STATE_HOME=$work/home/.local/state
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/unit"
chmod 700 "$XDG_RUNTIME_DIR"
unit="GR:state=$work/unit"
patches=$HOME/Documents/Varnel/Corvantide/Patch
mkdir -p "$patches"

window= ox= oy= scale=
start() {
  "$manager" --virtual "$unit" > "$work/out" 2> "$work/err" &
  manager_pid=$!
  window=$(find_window "Corvantide Manager")
  for _ in $(seq 150); do
    window=$(find_window "Corvantide Manager")
    [ -n "$window" ] && break
    kill -0 "$manager_pid" 2> /dev/null || fail "the manager ended before its window appeared"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window titled \"Corvantide Manager\""
  # Connected, with the unit's bank in the right browser.
  sleep 4
  local geometry x y w h
  geometry=$(xdotool getwindowgeometry --shell "$window")
  x=$(sed -n 's/^X=//p' <<< "$geometry") y=$(sed -n 's/^Y=//p' <<< "$geometry")
  w=$(sed -n 's/^WIDTH=//p' <<< "$geometry") h=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  scale=$(awk -v w="$w" 'BEGIN { printf "%.2f\n", (w - 2) / 1440 }')
  ox=$((x + 1))
  oy=$(awk -v y="$y" -v h="$h" -v s="$scale" 'BEGIN { printf "%d\n", y + h - 1 - 900 * s + 0.5 }')
}
stop() {
  "$wm" close "$window" || fail "could not ask the window to close"
  ends_within "$manager_pid" 300 \
    || { show_stacks "$manager_pid"; fail "still running 30 s after its window was closed"; }
  local status=0
  wait "$manager_pid" || status=$?
  manager_pid=
  [ "$status" -eq 0 ] || fail "ended with status $status"
}
# A point of the design space (1440 x 900) on the screen.
at() {
  awk -v x="$1" -v y="$2" -v ox="$ox" -v oy="$oy" -v s="$scale" \
    'BEGIN { printf "%d %d\n", ox + x * s + 0.5, oy + y * s + 0.5 }'
}
# Design-space lengths on the screen, "WxH".
size() { awk -v w="$1" -v h="$2" -v s="$scale" 'BEGIN { printf "%dx%d\n", w * s + 0.5, h * s + 0.5 }'; }
click() {
  read -r px py <<< "$(at "$1" "$2")"
  xdotool mousemove "$px" "$py" click 1
}
# A slot's cell in browser 0 (left) or 1 (right): its centre, or with
# "fill" a point of its field left of the name.
cell() {
  local dx=54
  [ "${3:-}" = fill ] && dx=30
  at $((($1 == 0 ? 42 : 726) + $2 / 16 * 84 + dx)) $((201 + $2 % 16 * 37))
}
click_cell() {  # BROWSER SLOT [XDOTOOL MODIFIER]
  read -r px py <<< "$(cell "$1" "$2")"
  xdotool mousemove "$px" "$py"
  if [ -n "${3:-}" ]; then
    xdotool keydown "$3" click 1 keyup "$3"
  else
    xdotool click 1
  fi
  sleep 0.3
}
drag() {  # FROM_BROWSER FROM_SLOT TO_BROWSER TO_SLOT
  local fx fy tx ty
  read -r fx fy <<< "$(cell "$1" "$2")"
  read -r tx ty <<< "$(cell "$3" "$4")"
  xdotool mousemove "$fx" "$fy" mousedown 1
  for i in $(seq 10); do
    xdotool mousemove $((fx + (tx - fx) * i / 10)) $((fy + (ty - fy) * i / 10))
    sleep 0.05
  done
  xdotool mouseup 1
}
# A cell's picture, to compare before and after.
shoot_cell() {  # BROWSER SLOT FILE
  local left top right bottom
  read -r left top <<< "$(at $((($1 == 0 ? 42 : 726) + $2 / 16 * 84 + 26)) $((185 + $2 % 16 * 37)))"
  import -window root -crop "$(size 56 32)+$left+$top" "$3"
}
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
pixel() {  # BROWSER SLOT
  local px py
  read -r px py <<< "$(cell "$1" "$2" fill)"
  import -window root -crop "1x1+$px+$py" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1
}
readonly kFilledCell="#3A3D43" kEmptyCell="#26282C"
# The box is a window of the program's own beside the main one, with its OK
# button at the middle of its bottom.
close_box() {
  local id geometry x y w h
  id=$(xdotool search --onlyvisible --pid "$manager_pid" 2> /dev/null | grep -vx "$window" | tail -n1 || true)
  [ -n "$id" ] || fail "the box is no window of its own"
  geometry=$(xdotool getwindowgeometry --shell "$id")
  x=$(sed -n 's/^X=//p' <<< "$geometry") y=$(sed -n 's/^Y=//p' <<< "$geometry")
  w=$(sed -n 's/^WIDTH=//p' <<< "$geometry") h=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  # A click gives it the keyboard; Return answers it.
  xdotool mousemove $((x + w / 2)) $((y + h * 85 / 100)) click 1
  sleep 0.5
  xdotool key Return
  sleep 1
  ! xdotool search --onlyvisible --pid "$manager_pid" 2> /dev/null | grep -qx "$id" || fail "the box did not close"
}
wait_transfer_over() {
  for _ in $(seq 1200); do
    xdotool search --onlyvisible --name '^Transferring:$' > /dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the transfer did not end"
}
# What the screen says over the window, read with tesseract.
screen_text() {
  import -window root "$work/screen.png"
  /usr/bin/convert "$work/screen.png" -resize 150% "$work/screen-big.png"
  OMP_THREAD_LIMIT=1 tesseract "$work/screen-big.png" - 2> /dev/null | tr '\n' ' ' | tr -s ' '
}
# A box saying WORDS shows within 20 s, is still there after the status line
# has cleared (6 s) and names FILE_NAME; its OK closes it.
box_stays_and_says() {  # SHOT FILE_NAME WORDS...
  local shot=$1 name=$2 text word
  shift 2
  for _ in $(seq 20); do
    text=$(screen_text)
    grep -qiF -- "$1" <<< "$text" && break
    sleep 1
  done
  grep -qiF -- "$1" <<< "$text" || fail "no box saying \"$1\": \"$text\""
  sleep 7
  # The unit is asked to leave its transfer mode after a failed transfer;
  # the progress dialog shows over the box until it has answered.
  wait_transfer_over
  for _ in $(seq 20); do
    text=$(screen_text)
    grep -qF "Retrieving data" <<< "$text" || break
    sleep 2
  done
  grep -qF "Retrieving data" <<< "$text" && fail "the progress dialog stays after the failed transfer"
  import -window root "$shots/$shot"
  grep -qF -- "$name" <<< "$text" || fail "the box did not stay, or does not name $name: \"$text\""
  for word in "$@"; do
    grep -qiF -- "$word" <<< "$text" || fail "the box does not say \"$word\": \"$text\""
  done
  close_box
  ! grep -qiF -- "$1" <<< "$(screen_text)" || fail "OK did not close the box"
}

# 1. A read-only patch folder.
"$cli" pull B "$patches/demo.corva" --virtual "$unit" 2> /dev/null || fail "pull B"
"$cli" pull M1 "$patches/demo.corvamulti" --virtual "$unit" 2> /dev/null || fail "pull M1"
mkdir -p "$patches/Packs" "$patches/User"
mount --bind "$patches" "$patches" && mount -o remount,bind,ro "$patches" \
  || { echo "faults_e2e: skipped: no read-only bind mount here"; exit 77; }
(: > "$patches/probe") 2> /dev/null && fail "the read-only patch folder takes files"
before=$(md5sum < "$patches/demo.corva")
start
shoot_cell 0 20 "$work/cell20-before.png"
drag 1 0 0 20
wait_transfer_over
box_stays_and_says corvantide-manager-read-only.png demo.corva "read-only"
[ "$(md5sum < "$patches/demo.corva")" = "$before" ] || fail "the read-only file changed"
shoot_cell 0 20 "$work/cell20-after.png"
same_picture "$work/cell20-before.png" "$work/cell20-after.png" \
  || fail "slot 21 does not show what the file holds after the failed drop"
say "a drop into a read-only bank is refused with a box that stays, and the grid shows the file"

click_cell 0 5
shoot_cell 0 5 "$work/cell5-before.png"
# A double click renames the slot.
read -r px py <<< "$(cell 0 5)"
xdotool mousemove "$px" "$py" click --repeat 2 --delay 80 1
sleep 1
xdotool key ctrl+a
xdotool type --delay 30 "Renamed Five"
xdotool key Return
box_stays_and_says corvantide-manager-read-only-rename.png demo.corva "read-only"
[ "$(md5sum < "$patches/demo.corva")" = "$before" ] || fail "the read-only file changed by the rename"
shoot_cell 0 5 "$work/cell5-after.png"
same_picture "$work/cell5-before.png" "$work/cell5-after.png" \
  || fail "slot 6 shows the new name that was not saved"
say "a rename in a read-only bank is refused with a box that stays, and the grid shows the file"
stop
umount "$patches"

# 2. A full disk.
mount -t tmpfs -o size=256k tmpfs "$patches" || { echo "faults_e2e: skipped: no tmpfs here"; exit 77; }
mkdir -p "$patches/Packs" "$patches/User"
"$cli" bank new "$patches/full.corva" > /dev/null || fail "bank new"
"$cli" names A --virtual "$unit" --json 2> /dev/null > "$work/unit-names.json" || fail "names A"
# At about ten patches a second, the transfer's writings (every 250 ms)
# fill the disk part way.
unit="$unit,bandwidth=31250"
start
click_cell 1 0
click_cell 1 87 shift
drag 1 0 0 0
wait_transfer_over
box_stays_and_says corvantide-manager-full-disk.png full.corva "space" "not saved: slots" "-88."
"$cli" bank ls "$patches/full.corva" --json > "$work/saved.json" || fail "the bank file cannot be read"
saved=$(python3 - "$work/saved.json" "$work/unit-names.json" << 'EOF'
import json, sys
slots = {s["slot"]: s["name"] for s in json.load(open(sys.argv[1]))["slots"]}
unit = json.load(open(sys.argv[2]))["names"]
count = len(slots)
if sorted(slots) != list(range(count)):
    sys.exit(f"the saved slots are not the first ones: {sorted(slots)}")
for slot, name in slots.items():
    if name != unit[slot]:
        sys.exit(f"slot {slot + 1} holds {name!r}, not the unit's {unit[slot]!r}")
print(count)
EOF
) || fail "$saved"
[ "$saved" -gt 0 ] && [ "$saved" -lt 88 ] || fail "$saved patches saved: the disk did not fill part way"
[ "$(pixel 0 $((saved - 1)))" = "$kFilledCell" ] || fail "slot $saved is saved but not shown"
[ "$(pixel 0 "$saved")" = "$kEmptyCell" ] || fail "slot $((saved + 1)) shows a patch that was not saved"
[ "$(pixel 0 87)" = "$kEmptyCell" ] || fail "slot 88 shows a patch that was not saved"
after=$(md5sum < "$patches/full.corva")
stop
[ "$(md5sum < "$patches/full.corva")" = "$after" ] || fail "closing the window changed the bank file"
say "88 patches into a full disk: the first $saved are saved whole, the grid shows them and no more, the box says why"
