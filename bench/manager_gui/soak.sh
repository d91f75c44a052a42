#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# soak.sh MANAGER CLI GUI_WM OUT [SECONDS]
# A long session of corvantide-manager as a restless user has it, on an Xvfb
# screen in a scratch HOME against a simulated Grande that keeps its state:
# random tool-bar commands (Refresh, New Single with new and used names,
# Import of good, damaged and oddly named banks), drags from the unit into a
# bank file and within it, deletes, copies and pastes, for SECONDS (900 by
# default). After every step it checks that the settings file still holds
# the chosen size (80 %, its first line "2") and that the window still says
# CONNECTED (its panel's colour; the text is read with tesseract when it is
# not); every 10 steps the window
# is closed and started again, and must come up at that size. Each finding
# is logged with the step before it and a screenshot. Too long for the test suite: run by
# hand, for example
#   bench/manager_gui/soak.sh build-check/bin/corvantide-manager \
#     build-check/bin/corvantide-manager-cli build-check/bin/gui_wm /tmp/soak 900
# The log is OUT/soak.log; the exit status is 1 when anything was found.
set -euo pipefail
. "$(dirname "$0")/../../tests/gui/xvfb_screen.sh"
manager=$1 cli=$2 wm=$3 out=$4 seconds=${5:-900}
command -v tesseract > /dev/null || { echo "soak: needs tesseract" >&2; exit 2; }

xvfb_harness soak
manager_pid=
fail_logs=("$work/err") fail_label=manager
mkdir -p "$out"
log=$out/soak.log
: > "$log"
say() { echo "$(date -u +%T) $*" | tee -a "$log"; }

start_screen "$work" "$wm" 1920x1200x24 || fail "no X screen"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
export XDG_STATE_HOME=$work/home/.local/state
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/unit"
chmod 700 "$XDG_RUNTIME_DIR"
unit="GR:state=$work/unit"
patches=$HOME/Documents/Varnel/Corvantide/Patch
settings=$XDG_CONFIG_HOME/Corvantide/ini
offered=$work/offered
mkdir -p "$patches" "$offered" "$(dirname "$settings")"
"$cli" pull B "$patches/demo.corva" --virtual "$unit" 2> /dev/null || fail "pull B"
# What Import is offered: readable banks, a damaged one, an empty one, and a
# readable bank whose name is no UTF-8.
for bank in A C D; do "$cli" pull "$bank" "$offered/bank$bank.corva" --virtual "$unit" 2> /dev/null; done
head -c 5000 /dev/urandom > "$offered/damaged.corva"
: > "$offered/empty.corva"
cp "$offered/bankA.corva" "$offered/$(printf 'caf\xe9')".corva
# One such bank is in Packs already, as an earlier import left it.
mkdir -p "$patches/Packs"
cp "$offered/bankA.corva" "$patches/Packs/$(printf 'd\xe9j\xe0')".corva
# The chosen size (80 %) and the import folder, as the window writes them.
python3 - "$settings" "$offered" << 'EOF'
import sys
lines = ["2", "", "", "", "", sys.argv[2], ""]
text = "".join(l + "\r\n" for l in lines)
text += "\t" * max(0, 530 - len(text))
open(sys.argv[1], "wb").write(text.encode() + b"\0")
EOF

window= ox= oy= scale=
measure() {
  local geometry x y w h
  geometry=$(xdotool getwindowgeometry --shell "$window")
  x=$(sed -n 's/^X=//p' <<< "$geometry") y=$(sed -n 's/^Y=//p' <<< "$geometry")
  w=$(sed -n 's/^WIDTH=//p' <<< "$geometry") h=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  scale=$(awk -v w="$w" 'BEGIN { printf "%.2f\n", (w - 2) / 1440 }' | sed 's/0*$//; s/\.$//')
  ox=$((x + 1))
  oy=$(awk -v y="$y" -v h="$h" -v s="$scale" 'BEGIN { printf "%d\n", y + h - 1 - 900 * s + 0.5 }')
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
# A slot's cell centre: browser 0 left, 1 right.
cell() {
  at $((($1 == 0 ? 96 : 780) + $2 / 16 * 84)) $((201 + $2 % 16 * 37))
}
drag() {  # FROM_BROWSER FROM_SLOT TO_BROWSER TO_SLOT
  local fx fy tx ty
  read -r fx fy <<< "$(cell "$1" "$2")"
  read -r tx ty <<< "$(cell "$3" "$4")"
  xdotool mousemove "$fx" "$fy" click 1
  sleep 0.2
  xdotool mousemove "$fx" "$fy" mousedown 1
  for i in $(seq 10); do
    xdotool mousemove $((fx + (tx - fx) * i / 10)) $((fy + (ty - fy) * i / 10))
    sleep 0.05
  done
  xdotool mouseup 1
}
# Text read off the screen in a design-space rectangle.
read_screen() {  # X Y W H
  local px py
  read -r px py <<< "$(at "$1" "$2")"
  import -window root -crop "$(size "$3" "$4")+$px+$py" "$work/read.png"
  /usr/bin/convert "$work/read.png" -resize 300% -negate "$work/read-big.png"
  OMP_THREAD_LIMIT=1 tesseract "$work/read-big.png" - --psm 6 2> /dev/null | tr '\n' ' ' | tr -s ' '
}
# The connection panel's strip is green while connected (checked by its
# colour: reading it off the screen takes seconds).
connected() {
  local px py
  read -r px py <<< "$(at 966 80)"
  [ "$(import -window root -crop "1x1+$px+$py" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1)" = "#173524" ]
}
# Windows other than the main one (dialogs, boxes), by title.
other_windows() {
  xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r id; do
    [ "$id" = "$window" ] && continue
    local name
    name=$(xdotool getwindowname "$id" 2>/dev/null || true)
    [ -n "$name" ] && echo "$id $name"
  done
}
settle() {
  # A transfer runs to its end before the next step.
  for _ in $(seq 600); do
    xdotool search --onlyvisible --name '^Transferring:$' > /dev/null 2>&1 || break
    sleep 0.1
  done
  # Boxes that are still open are answered with Escape.
  local id name
  for _ in 1 2 3; do
    other_windows > "$work/others" || true
    [ -s "$work/others" ] || break
    while read -r id name; do
      echo "    open: $name" >> "$log"
      xdotool windowactivate --sync "$id" 2>/dev/null || true
      xdotool key --window "$id" Escape 2>/dev/null || true
    done < "$work/others"
    sleep 0.5
  done
}

# Starts the window (with FILE shown in the left browser, when given) and
# checks that it comes up at the chosen size.
start() {
  "$manager" --virtual "$unit" "$@" > "$work/out" 2>> "$work/err" &
  manager_pid=$!
  window=
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "^Corvantide Manager\$" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window"
  sleep 3
  measure
  if [ "$scale" != 0.8 ]; then
    found=$((found + 1))
    say "the window started at scale $scale, not 0.8 (settings: $(head -n1 "$settings" | tr -d '\r'))"
    cp "$settings" "$out/settings-at-start-$steps" 2>/dev/null || true
  fi
}
restart() {
  "$wm" close "$window" || true
  ends_within "$manager_pid" 200 || fail "the window did not close"
  wait "$manager_pid" || true
  start "$@"
}

found=0 steps=0
start
say "window at scale $scale"

names=(Pads Leads Basses Pads Strings Leads)
step() {
  case $((RANDOM % 9)) in
    0) echo "refresh"; click 1275 49 ;;
    1)
      local name=${names[$((RANDOM % ${#names[@]}))]}
      echo "new single bank $name"
      click 298 49
      sleep 1
      xdotool type --delay 30 "$name"
      xdotool key Return
      ;;
    2)
      echo "import"
      click 450 49
      sleep 1.2
      xdotool key Down
      for _ in $(seq $((RANDOM % 4))); do xdotool key shift+Down; done
      xdotool key Return
      ;;
    3 | 4)
      local from=$((RANDOM % 128)) to=$((RANDOM % 128))
      echo "drag unit slot $from to file slot $to"
      drag 1 "$from" 0 "$to"
      ;;
    5)
      local from=$((RANDOM % 128)) to=$((RANDOM % 128))
      echo "drag file slot $from to file slot $to"
      drag 0 "$from" 0 "$to"
      ;;
    6)
      local slot=$((RANDOM % 128))
      echo "delete file slot $slot"
      read -r px py <<< "$(cell 0 "$slot")"
      xdotool mousemove "$px" "$py" click 1
      click 766 49
      ;;
    7)
      local from=$((RANDOM % 128)) to=$((RANDOM % 128))
      echo "copy file slot $from, paste at $to"
      read -r px py <<< "$(cell 0 "$from")"
      xdotool mousemove "$px" "$py" click 1
      click 654 49
      read -r px py <<< "$(cell 0 "$to")"
      xdotool mousemove "$px" "$py" click 1
      click 710 49
      ;;
    8) echo "pause"; sleep 5 ;;
  esac
}

end=$((SECONDS + seconds))
restarts=0
while [ "$SECONDS" -lt "$end" ]; do
  kill -0 "$manager_pid" 2>/dev/null || fail "the manager ended"
  steps=$((steps + 1))
  if [ $((steps % 10)) = 0 ]; then
    # Closed and started again, every other time with a bank from Packs
    # shown (the one whose name is no UTF-8 when it was imported).
    restarts=$((restarts + 1))
    shown=$(find "$patches/Packs" -name '*.corva' 2>/dev/null | LC_ALL=C sort | tail -n1)
    if [ $((restarts % 2)) = 1 ] && [ -n "$shown" ]; then
      what="restart showing $(basename "$shown")"
      restart "$shown"
    else
      what="restart"
      restart
    fi
  else
    step > "$work/what" 2> /dev/null
    what=$(head -n1 "$work/what")
  fi
  sleep 1.5
  settle
  echo "$(date -u +%T) step $steps: $what" >> "$log"
  first=$(head -n1 "$settings" 2>/dev/null | tr -d '\r')
  if [ "$first" != 2 ]; then
    found=$((found + 1))
    say "step $steps ($what): the settings file's first line is \"$first\""
    cp "$settings" "$out/settings-$steps" 2>/dev/null || true
    printf '2\r\n' | python3 -c "
import sys
data = open('$settings', 'rb').read().split(b'\r\n', 1)
open('$settings', 'wb').write(b'2\r\n' + (data[1] if len(data) > 1 else b''))"
  fi
  if ! connected; then
    connection=$(read_screen 826 14 148 70)
    found=$((found + 1))
    status=$(read_screen 50 820 1342 28)
    say "step $steps ($what): the window says \"$connection\", status line \"$status\""
    import -window root "$out/lost-$steps.png"
    click 1275 49
    sleep 3
  fi
done
say "$steps steps in $seconds s, $found findings"
"$wm" close "$window" || true
ends_within "$manager_pid" 100 || true
[ "$found" -eq 0 ]
