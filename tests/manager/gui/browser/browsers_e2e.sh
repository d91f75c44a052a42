#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# browsers_e2e.sh HOST CLI GUI_WM SHOTS
# The browsers as a user drives them, with a real mouse on an Xvfb screen:
# drags within a bank file (top quarter inserts before, bottom quarter after,
# the middle swaps), from a bank of a simulated Grande onto the file and
# back, and a rename by double-click. The bank file is checked with
# `corvantide-manager-cli bank ls --json` after each step, the unit after
# the host has ended (its memory kept in a state folder). Screenshots of a
# single and a multi browser pair land in SHOTS.
set -euo pipefail
. "$(dirname "$0")/../../../gui/xvfb_screen.sh"
host=$1 cli=$2 wm=$3 shots=$4

xvfb_harness browsers_e2e
fail_logs=("$work/out" "$work/err") fail_label=host

start_screen "$work" "$wm" || fail "no screen"

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
root=$HOME/Documents/Varnel/Corvantide/Patch
bank=$root/lead.corva
state=$work/unit
unit="GR:state=$state"
mkdir -p "$root" "$state"
"$cli" pull A "$bank" --virtual "$unit" 2> "$work/pull.log" || fail "pull failed: $(cat "$work/pull.log")"

# The names of slots FROM..TO of the bank file, one line each.
names() {
  "$cli" bank ls "$bank" --json | python3 -c '
import json, sys
slots = {s["slot"]: s["name"] for s in json.load(sys.stdin)["slots"]}
print("|".join(slots.get(i, "") for i in range(int(sys.argv[1]), int(sys.argv[2]) + 1)))' "$1" "$2"
}
# Waits up to 10 s for the slots to read as wanted (a busy machine is slow).
expect_names() {
  local got
  for _ in $(seq 100); do
    got=$(names "$1" "$2")
    [ "$got" = "$3" ] && break
    sleep 0.1
  done
  [ "$got" = "$3" ] || fail "slots $1-$2 after $4: got \"$got\", wanted \"$3\""
  echo "browsers_e2e: $4: ok"
}

start_host() {
  : > "$work/out"
  "$host" --virtual "$unit" "$@" > "$work/out" 2> "$work/err" &
  program_pid=$!
  window=$(wait_for_window "Corvantide Browsers" 150)
  for _ in $(seq 150); do
    grep -q '^unit: 23 banks' "$work/out" && break
    kill -0 "$program_pid" 2>/dev/null || fail "the host ended early"
    sleep 0.1
  done
  sleep 1
}
stop_host() { close_and_wait "$window" 100; }

# Where slot S of the left (L) or right (R) grid is: the window is at 0,0,
# the browsers at x 42 and 726, their grids 47 below y 24; columns are 84
# wide, rows 39 apart, a cell 58 x 37 beside a 24-pixel badge.
cell_x() { local base=$(( $1 == 0 ? 42 : 726 )); echo $(( base + ($2 / 16) * 84 + 1 + 24 + 29 )); }
cell_y() { echo $(( 71 + ($1 % 16) * 39 + 1 + $2 )); }
# drag SIDE SLOT SIDE SLOT DY: press on the first slot's middle, ten moves
# 50 ms apart, release DY pixels below the top of the second slot.
drag() {
  local x0 y0 x1 y1
  x0=$(cell_x "$1" "$2"); y0=$(cell_y "$2" 18); x1=$(cell_x "$3" "$4"); y1=$(cell_y "$4" "$5")
  xdotool mousemove "$x0" "$y0" click 1
  sleep 0.2
  xdotool mousedown 1
  for i in $(seq 1 10); do
    xdotool mousemove $(( x0 + (x1 - x0) * i / 10 )) $(( y0 + (y1 - y0) * i / 10 ))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.5
}
shot() {
  mkdir -p "$shots"
  xdotool mousemove 1500 900
  sleep 0.8
  import -window "$window" "$shots/$1"
}

start_host --right-unit
grep -q 'status: Bank A' "$work/out" || true
expect_names 0 11 "Warm Pad 1|Golden Brass 2|Dark Keys 3|Dusty Lead 4|Glass Bass 5|Deep Strings 6|Hollow Choir 7|Bright Pluck 8|Icy Organ 9|Soft Bells 10|Silver Sweep 11|Velvet Drone 12" "pull"

drag 0 2 0 10 3     # top quarter of slot 10: in front of it
expect_names 0 11 "Warm Pad 1|Golden Brass 2|Dusty Lead 4|Glass Bass 5|Deep Strings 6|Hollow Choir 7|Bright Pluck 8|Icy Organ 9|Soft Bells 10|Dark Keys 3|Silver Sweep 11|Velvet Drone 12" "insert before"
drag 0 0 0 10 34    # bottom quarter of slot 10: after it
expect_names 0 11 "Golden Brass 2|Dusty Lead 4|Glass Bass 5|Deep Strings 6|Hollow Choir 7|Bright Pluck 8|Icy Organ 9|Soft Bells 10|Dark Keys 3|Silver Sweep 11|Warm Pad 1|Velvet Drone 12" "insert after"
drag 0 0 0 11 18    # the middle: swap
expect_names 0 11 "Velvet Drone 12|Dusty Lead 4|Glass Bass 5|Deep Strings 6|Hollow Choir 7|Bright Pluck 8|Icy Organ 9|Soft Bells 10|Dark Keys 3|Silver Sweep 11|Warm Pad 1|Golden Brass 2" "swap"

drag 1 20 0 40 18   # unit bank A slot 20 onto the file's slot 40
expect_names 40 40 "Icy Organ 21" "copy from the unit"
# The file's slot 3 onto unit slot 100; the host says when the transfer is over.
closed=$(grep -c '^transfer: closed' "$work/out" || true)
drag 0 3 1 100 18
for _ in $(seq 150); do
  [ "$(grep -c '^transfer: closed' "$work/out" || true)" -gt "$closed" ] && break
  sleep 0.1
done
[ "$(grep -c '^transfer: closed' "$work/out" || true)" -gt "$closed" ] || fail "the transfer onto the unit did not end"

# Rename by double-click: the dialog takes the new name, Return answers OK.
xdotool mousemove "$(cell_x 0 5)" "$(cell_y 5 18)" click --repeat 2 --delay 80 1
sleep 1
xdotool key ctrl+a
xdotool type --delay 30 "Renamed Patch"
xdotool key Return
sleep 1
expect_names 5 5 "Renamed Patch" "rename"

# Ctrl+N from a grid: the create dialog takes a name without extension;
# Return creates the bank.
xdotool mousemove "$(cell_x 0 0)" "$(cell_y 0 18)" click 1
sleep 0.3
xdotool key ctrl+n
dialog=$(wait_for_window "New Single Bank" 50)
sleep 0.5
xdotool type --delay 30 "Fresh"
mkdir -p "$shots"
import -window "$dialog" "$shots/browsers-create-dialog.png"
xdotool key Return
for _ in $(seq 30); do [ -f "$root/User/Fresh.corva" ] && break; sleep 0.1; done
[ -f "$root/User/Fresh.corva" ] || fail "Ctrl+N did not create User/Fresh.corva"
"$cli" bank ls "$root/User/Fresh.corva" --json | grep -q '"slots": \[\]' || fail "Fresh.corva is not an empty bank"
echo "browsers_e2e: create dialog: ok"

# Slot 0 selected, so that the picture shows a selection.
xdotool mousemove "$(cell_x 0 0)" "$(cell_y 0 18)" click 1
shot browsers-single.png
stop_host

"$cli" names A --virtual "$unit" --json > "$work/unit.json" 2> /dev/null || fail "cannot read the unit"
python3 -c '
import json, sys
names = json.load(open(sys.argv[1]))["names"]
sys.exit(0 if names[100] == "Deep Strings 6" else "unit slot 100 holds " + names[100])' "$work/unit.json" \
  || fail "the drag onto the unit did not arrive"
echo "browsers_e2e: copy onto the unit: ok"

start_host --multi --right-unit
multis=$root/demo.corvamulti
drag 1 2 0 0 18     # a multi of the unit onto the multi bank file
for _ in $(seq 50); do
  "$cli" bank ls "$multis" | grep -q 'Multi 1-3' && break
  sleep 0.2
done
"$cli" bank ls "$multis" | grep -q 'Multi 1-3' || fail "the multi did not arrive in $multis"
echo "browsers_e2e: multi copy from the unit: ok"
shot browsers-multi.png
stop_host
echo "browsers_e2e: done"
