#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# librarian_e2e.sh MANAGER CLI GUI_WM SHOTS
# corvantide-manager's undo, find box and drop preview as a user drives them,
# on an Xvfb screen with xdotool, in a scratch HOME with two bank files:
#   1. a rename made by corvantide-manager-cli is undone in the window with
#      Ctrl+Z and redone with Ctrl+Y (the bank file and its history show it);
#   2. Ctrl+F, typed text, Down and Return show the found bank in the left
#      browser: Ctrl+Z then undoes that bank's last change;
#   3. a slot dragged from the right grid over a filled slot of the left one
#      marks it as replaced before the button is released (its pixels turn
#      red), and the drop copies it without a question;
#   4. a second start with a bank file (named from its own folder) ends and
#      hands the file to the open window, which shows it in the left
#      browser: Ctrl+Z then undoes that bank's last change.
# Screenshots of the find box, the drag and the handed file land in SHOTS.
set -euo pipefail
. "$(dirname "$0")/../../gui/xvfb_screen.sh"
manager=$1 cli=$2 wm=$3 shots=$4

xvfb_harness librarian_e2e
manager_pid=
fail_logs=("$work/err") fail_label=manager
on_fail() { [ -n "${DISPLAY:-}" ] && import -window root "$shots/librarian-failed.png" 2>/dev/null || true; }
say() { echo "librarian_e2e: $*"; }

start_screen "$work" "$wm" 1920x1200x24 || fail "no X screen"
mkdir -p "$shots"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_STATE_HOME=$work/home/.local/state
export XDG_RUNTIME_DIR=$work/run
patches=$HOME/Documents/Varnel/Corvantide/Patch
mkdir -p "$patches" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$cli" pull A "$patches/lead.corva" --virtual GR 2> /dev/null || fail "pull A"
"$cli" pull B "$patches/other.corva" --virtual GR 2> /dev/null || fail "pull B"
"$cli" bank rename "$patches/lead.corva" 0 Renamed || fail "rename"
"$cli" bank rename "$patches/other.corva" 1 "Other Two" || fail "rename other"
name_of() { "$cli" bank ls "$1" --json | python3 -c "import json,sys; d=json.load(sys.stdin); print(next((s['name'] for s in d['slots'] if s['slot']==$2), ''))"; }

"$manager" > "$work/out" 2> "$work/err" &
manager_pid=$!
window=
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --name "^Corvantide Manager\$" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$manager_pid" 2>/dev/null || fail "the manager ended before its window appeared"
  sleep 0.1
done
[ -n "$window" ] || fail "no window"
sleep 1.5
# The content's top left corner and scale, as window_e2e.sh measures them.
geometry=$(xdotool getwindowgeometry --shell "$window")
wx=$(sed -n 's/^X=//p' <<< "$geometry") wy=$(sed -n 's/^Y=//p' <<< "$geometry")
ww=$(sed -n 's/^WIDTH=//p' <<< "$geometry") wh=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
scale=$(python3 -c "print(round(($ww - 2) / 1440, 2))")
ox=$((wx + 1))
oy=$(python3 -c "print(round($wy + $wh - 1 - 900 * $scale))")
# The screen point of a slot's cell centre: browser 0 left, 1 right (design
# space: browsers at x 42 and 726, grids 47 below their top at 124, columns
# of 84 with the name cell right of the badge, rows of 37).
cell() {
  python3 -c "
b, s = $1, $2
x = (42 if b == 0 else 726) + (s // 16) * 84 + 54
y = 124 + 47 + 12 + (s % 16) * 37 + 18
print(round($ox + x * $scale), round($oy + y * $scale))"
}

# 1. Undo and redo of the rename in the left browser.
read -r px py <<< "$(cell 0 20)"
xdotool mousemove "$px" "$py" click 1
sleep 0.3
xdotool key ctrl+z
sleep 0.5
[ "$(name_of "$patches/lead.corva" 0)" = "Warm Pad 1" ] || fail "Ctrl+Z did not undo the rename"
xdotool key ctrl+y
sleep 0.5
[ "$(name_of "$patches/lead.corva" 0)" = "Renamed" ] || fail "Ctrl+Y did not redo the rename"
"$cli" bank history "$patches/lead.corva" | grep -q "redo: rename slot 1 to Renamed" || fail "no redo in the history"
say "Ctrl+Z and Ctrl+Y"

# 2. The find box shows other.corva in the left browser; Ctrl+Z then undoes its rename.
xdotool key ctrl+f
sleep 0.3
xdotool type --delay 50 "other tw"
sleep 0.5
import -window root "$shots/librarian-find.png"
xdotool key Down Return
sleep 0.8
xdotool key ctrl+z
sleep 0.5
[ "$(name_of "$patches/other.corva" 1)" != "Other Two" ] || fail "the found bank was not shown in the left browser"
say "Ctrl+F"

# 3. Drop preview: slot 10 of the right browser (lead.corva) over slot 5 of the left.
xdotool key ctrl+f
xdotool type --delay 50 "renamed"
sleep 0.3
xdotool key Return
sleep 0.8
read -r sx sy <<< "$(cell 1 9)"
read -r tx ty <<< "$(cell 0 4)"
xdotool mousemove "$sx" "$sy" click 1
sleep 0.3
xdotool mousemove "$sx" "$sy" mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((sx + (tx - sx) * step / 8)) $((sy + (ty - sy) * step / 8))
  sleep 0.1
done
# Low in the target cell, so that the dragged picture leaves its top rows in sight.
dy=$(python3 -c "print(round(10 * $scale))")
xdotool mousemove "$tx" "$((ty + dy))"
sleep 0.5
import -window root "$work/drag.png"
cp "$work/drag.png" "$shots/librarian-drag.png"
# Half-transparent red over the cell, its frame red: red well above green and
# blue, whether the pixel falls on the cell's fill or on a letter of its name.
red=$(convert "$work/drag.png" -crop "1x1+$tx+$((ty - dy - 4))" -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)
xdotool mouseup 1
sleep 0.8
read -r r g b <<< "$red"
say "the replaced cell under the drag: $red"
[ "$r" -gt 140 ] && [ $((r - g)) -gt 80 ] && [ $((r - b)) -gt 80 ] || fail "the replaced cell was not marked (pixel $red)"
[ "$(name_of "$patches/lead.corva" 4)" = "$(name_of "$patches/lead.corva" 9)" ] || fail "the drop did not copy"
"$cli" bank history "$patches/lead.corva" | grep -q "copy 1 slot from lead.corva" || fail "the drop is not in the history"
say "drop preview"

# 4. A second start hands a bank file to this window; the left browser has the focus.
mkdir -p "$patches/User"
cp "$patches/lead.corva" "$patches/User/third.corva"
"$cli" bank rename "$patches/User/third.corva" 2 "Third Three" || fail "rename third"
read -r px py <<< "$(cell 0 20)"
xdotool mousemove "$px" "$py" click 1
sleep 0.3
(cd "$patches/User" && exec "$manager" third.corva > "$work/out2" 2> "$work/err2") &
second=$!
ends_within "$second" 100 || { kill "$second"; fail "the second start did not end"; }
wait "$second" || fail "the second start ended with status $? ($(cat "$work/err2"))"
handed=$XDG_RUNTIME_DIR/corvantide-manager.files
[ "$(stat -c %a "$handed")" = 700 ] || fail "the hand-over folder is open to others"
# The window takes the file names from the folder (it looks four times a
# second), then opens the bank.
for _ in $(seq 100); do
  [ -z "$(ls -A "$handed")" ] && break
  sleep 0.1
done
[ -z "$(ls -A "$handed")" ] || fail "the window did not take the handed file names"
sleep 1.2
import -window root "$shots/librarian-handover.png"
xdotool key ctrl+z
sleep 0.5
[ "$(name_of "$patches/User/third.corva" 2)" != "Third Three" ] || fail "the handed file was not shown in the left browser"
[ "$(xdotool search --onlyvisible --name "^Corvantide Manager\$" | wc -l)" = 1 ] || fail "two windows are open"
say "a second start handed its file over"

kill "$manager_pid"
ends_within "$manager_pid" 50 || fail "the manager did not end"
manager_pid=
say "ok"
