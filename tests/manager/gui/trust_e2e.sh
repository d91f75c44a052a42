#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# trust_e2e.sh MANAGER CLI GUI_WM SHOTS
# corvantide-manager keeps what other programs do to its bank files, on an
# Xvfb screen in a scratch HOME and runtime folder, against a simulated
# Grande:
#   1. while the window shows demo.corva, corvantide-manager-cli renames
#      slot 2 and copies slot 1 to slot 11; the window shows both within a
#      second, and deleting slot 3 in the window (its tool bar's Delete)
#      keeps them in the file;
#   2. the keys in the left grid on that bank: a click, Down, Shift+Down
#      and Delete empty two slots, Right and Return rename one, End,
#      Shift+Up and Backspace empty the last two, and Ctrl+A with Delete
#      empties the bank, each checked in the file with
#      corvantide-manager-cli bank ls --json;
#   3. a second start while the window is open ends at once, and no second
#      window opens;
#   4. closing the window during a backup asks first; Return (Yes) cancels
#      the backup and the program ends, and the unit answers afterwards.
set -euo pipefail
. "$(dirname "$0")/../../gui/xvfb_screen.sh"
manager=$1 cli=$2 wm=$3 shots=$4

xvfb_harness trust_e2e
manager_pid=
fail_logs=("$work/err") fail_label=manager
on_fail() { [ -n "${DISPLAY:-}" ] && import -window root "$shots/corvantide-manager-trust-failed.png" 2>/dev/null || true; }
say() { echo "trust_e2e: $*"; }

start_screen "$work" "$wm" 1920x1200x24 || fail "no X screen"
mkdir -p "$shots"

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/unit"
chmod 700 "$XDG_RUNTIME_DIR"
unit="GR:state=$work/unit"
bank=$HOME/Documents/Varnel/Corvantide/Patch/demo.corva
mkdir -p "$(dirname "$bank")"
"$cli" pull B "$bank" --virtual "$unit" 2> /dev/null || fail "pull B"

window= ox= oy= scale=
start() {
  "$manager" --virtual "$unit" > "$work/out" 2> "$work/err" &
  manager_pid=$!
  window=
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "^Corvantide Manager\$" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$manager_pid" 2>/dev/null || fail "the manager ended before its window appeared"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window titled \"Corvantide Manager\""
  sleep 2
  local geometry x y w h
  geometry=$(xdotool getwindowgeometry --shell "$window")
  x=$(sed -n 's/^X=//p' <<< "$geometry") y=$(sed -n 's/^Y=//p' <<< "$geometry")
  w=$(sed -n 's/^WIDTH=//p' <<< "$geometry") h=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  scale=$(python3 -c "print(round(($w - 2) / 1440, 2))")
  ox=$((x + 1))
  oy=$(python3 -c "print(round($y + $h - 1 - 900 * $scale))")
}
at() { python3 -c "print(round($ox + $1 * $scale), round($oy + $2 * $scale))"; }
click() {
  read -r px py <<< "$(at "$1" "$2")"
  xdotool mousemove "$px" "$py" click 1
}
# The name of slot N (from 0) in the file, or nothing when it is empty.
name_in_file() {
  "$cli" bank ls "$bank" --json | python3 -c "
import json, sys
slots = {s['slot']: s['name'] for s in json.load(sys.stdin)['slots']}
print(slots.get($1, ''))"
}
ends_within_s() {  # PID SECONDS
  for _ in $(seq $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# 1. Changes from the command line while the window shows the file.
start
original0=$(name_in_file 0)
original2=$(name_in_file 2)
[ -n "$original2" ] || fail "slot 3 of the bank is empty"
"$cli" bank rename "$bank" 1 "CLI Renamed" || fail "bank rename"
"$cli" bank copy "$bank" 0 "$bank" 10 || fail "bank copy"
sleep 1.2
import -window "$window" "$shots/corvantide-manager-outside-edit.png"
# Slot 3 of the left browser: its grid starts at (42, 171), 84 wide
# columns, 39 high rows, the name right of a 24 wide badge.
click 96 268
# The tool bar's Delete.
click 762 49
sleep 1
[ "$(name_in_file 1)" = "CLI Renamed" ] || fail "the window undid the rename: slot 2 is \"$(name_in_file 1)\""
[ "$(name_in_file 10)" = "$original0" ] || fail "the window removed the copy in slot 11"
[ -z "$(name_in_file 2)" ] || fail "slot 3 was not deleted: \"$(name_in_file 2)\""
say "an outside rename and copy survive a delete in the window"

# 2. The keys in the left grid, on the same bank.
# The names of slots FIRST..LAST (from 0) in the bank file, "-" for an empty one.
names_in() {  # FIRST LAST
  "$cli" bank ls "$bank" --json | python3 -c "
import json, sys
slots = {s['slot']: s['name'] for s in json.load(sys.stdin)['slots']}
print(' '.join(slots.get(i, '-').replace(' ', '_') for i in range($1, $2 + 1)))"
}
expect_names() {  # FIRST LAST NAMES WHAT
  local got
  for _ in $(seq 20); do
    got=$(names_in "$1" "$2")
    [ "$got" = "$3" ] && return 0
    sleep 0.1
  done
  fail "$4: slots $1..$2 hold \"$got\", wanted \"$3\""
}
# The centre of a slot's name cell in the left grid (from y 171, columns of
# 84, rows 39 apart, the name right of a 24 wide badge).
click_slot() {
  click "$((42 + ($1 / 16) * 84 + 54))" "$((171 + ($1 % 16) * 39 + 19))"
}
read -r first _ _ fourth <<< "$(names_in 0 3)"
click_slot 0
sleep 0.3
xdotool key Down shift+Down Delete
expect_names 0 3 "$first - - $fourth" "Down, Shift+Down and Delete"
# Right from slot 2 (the keys keep their place after a delete) is slot 18.
xdotool key Right Return
# The rename dialog opens inside the window, its name selected.
sleep 0.8
xdotool key ctrl+a
xdotool type --delay 30 "Keyed In"
xdotool key Return
expect_names 18 18 "Keyed_In" "Right and Return"
xdotool key End shift+Up BackSpace
expect_names 126 127 "- -" "End, Shift+Up and Backspace"
import -window "$window" "$shots/corvantide-manager-keys.png"
xdotool key ctrl+a Delete
expect_names 0 127 "$(python3 -c "print(' '.join(['-'] * 128))")" "Ctrl+A and Delete"
say "keys: arrows, Shift, End, Delete, Backspace, Return and Ctrl+A in the grid"

# 3. A second start ends at once, with the first window still the only one.
"$manager" --virtual "$unit" > "$work/out2" 2> "$work/err2" &
second=$!
ends_within_s "$second" 10 || { kill "$second"; fail "a second start did not end"; }
wait "$second" || fail "the second start ended with status $?"
[ "$(xdotool search --onlyvisible --name "^Corvantide Manager\$" | wc -l)" = 1 ] || fail "two windows are open"
kill -0 "$manager_pid" || fail "the first window ended"
say "a second start ended and left the first window"

# 4. Closing during a backup: asked, Return cancels and quits.
click 1038 49
for _ in $(seq 100); do
  dialog=$(xdotool search --onlyvisible --name "^Backup Unit\$" 2>/dev/null | head -n1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "no Backup Unit dialog"
sleep 0.5
# Its name box, at the window's scale.
read -r dx dy <<< "$(python3 -c "print(round(300 * $scale), round(430 * $scale))")"
xdotool mousemove --window "$dialog" "$dx" "$dy" click 1
sleep 0.2
xdotool type --delay 20 trust
xdotool key Return
transferring=
for _ in $(seq 100); do
  transferring=$(xdotool search --onlyvisible --name "^Transferring:\$" 2>/dev/null | head -n1 || true)
  [ -n "$transferring" ] && break
  sleep 0.1
done
[ -n "$transferring" ] || fail "the backup did not start"
"$wm" close "$window" || fail "could not ask the window to close"
sleep 1
kill -0 "$manager_pid" 2>/dev/null || fail "the window closed during the backup without asking"
import -window root "$shots/corvantide-manager-close-question.png"
xdotool key Return
ends_within_s "$manager_pid" 20 || fail "still running after Yes"
status=0
wait "$manager_pid" || status=$?
manager_pid=
[ "$status" -eq 0 ] || fail "ended with status $status"
"$cli" info --virtual "$unit" > /dev/null 2>&1 || fail "the unit does not answer after the cancelled backup"
say "closing during a backup asked, cancelled it and ended"
