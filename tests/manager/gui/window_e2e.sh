#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# window_e2e.sh MANAGER CLI GUI_WM SHOTS [connect]
# corvantide-manager as a user drives it, on an Xvfb screen with xdotool,
# against a simulated Grande whose memory lives in a state folder, in a
# scratch HOME:
#   1. it starts at the automatic size, the whole window on the screen,
#      connects and shows the unit's firmware version (read off the screen);
#   2. the Size button's list chooses 80 % and then 100 % (screenshots of
#      both land in SHOTS), which the settings file keeps;
#   3. Backup Unit writes a backup, answered with the keyboard, which holds
#      what corvantide-manager-cli's backup of the unit (every bank) holds;
#   4. after the unit was changed, a second start comes up at 100 % and
#      Restore Unit of that backup (file, then WARNING! answered with
#      Return) brings the unit back.
# With "connect" the run ends after 1, with a screenshot and the window
# closed. Every start must end without a word on standard error when its
# window is closed. Under Wine (WINE_USER_FOLDER set, tests/packaging/windows_gui) the
# programs are the Windows ones, and the manager keeps its folders in the
# Windows user's Documents and application-data folders of the Wine prefix.
set -euo pipefail
. "$(dirname "$0")/../../gui/xvfb_screen.sh"
manager=$1 cli=$2 wm=$3 shots=$4 steps=${5:-all}

xvfb_harness window_e2e
fail_logs=("$work/err") fail_label=manager
on_fail() { [ -n "${DISPLAY:-}" ] && import -window root "$shots/corvantide-manager-failed.png" 2>/dev/null || true; }
say() { echo "window_e2e: $*"; }

# A full-HD-and-more screen: 130 % would make the window, title bar
# included, 1875 x 1207; the automatic size is 120 % there.
start_screen "$work" "$wm" 1920x1200x24 || fail "no X screen"
mkdir -p "$shots"

# A runtime folder of its own: the one-window lock lives there.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
if [ -n "${WINE_USER_FOLDER:-}" ]; then
  documents=$WINE_USER_FOLDER/Documents settings=$WINE_USER_FOLDER/AppData/Roaming/Corvantide/ini
  # The prefix outlives a run: each starts as a new user would.
  rm -rf "$documents/Varnel" "$(dirname "$settings")" "$WINE_USER_FOLDER/AppData/Roaming/Corvantide Manager"
else
  documents=$HOME/Documents settings=$HOME/.config/Corvantide/ini
fi
backups=$documents/Varnel/Corvantide/Backup
state=$work/unit
unit="GR:state=$state,version=1802"
mkdir -p "$HOME" "$state"

# Bank A of the unit is made unlike a fresh unit's, so that the restore
# below shows the backup holds this unit.
"$cli" pull B "$work/b.corva" --virtual "$unit" 2> /dev/null || fail "pull B"
"$cli" push "$work/b.corva" A --virtual "$unit" 2> /dev/null || fail "push A"
"$cli" pull A "$work/a-before.corva" --virtual "$unit" 2> /dev/null || fail "pull A"

window=
# The window's content: its top left corner and scale, from its geometry
# (JUCE's title bar above, a one-pixel border around).
ox= oy= scale=
start() {
  "$manager" --virtual "$unit" > "$work/out" 2> "$work/err" &
  program_pid=$!
  window=$(wait_for_window "Corvantide Manager" 150)
  sleep 1
  measure
}
measure() {
  local geometry x y w h
  geometry=$(xdotool getwindowgeometry --shell "$window")
  x=$(sed -n 's/^X=//p' <<< "$geometry") y=$(sed -n 's/^Y=//p' <<< "$geometry")
  w=$(sed -n 's/^WIDTH=//p' <<< "$geometry") h=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  scale=$(python3 -c "print(round(($w - 2) / 1440, 2))")
  ox=$((x + 1))
  oy=$(python3 -c "print(round($y + $h - 1 - 900 * $scale))")
}
# A point of the design space (1440 x 900) on the screen.
at() { python3 -c "print(round($ox + $1 * $scale), round($oy + $2 * $scale))"; }
click() {
  read -r px py <<< "$(at "$1" "$2")"
  xdotool mousemove "$px" "$py" click 1
}
wait_gone() {  # TITLE SECONDS
  for _ in $(seq $(($2 * 10))); do
    xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "\"$1\" still open after $2 s"
}
# The version display, read off the screen.
firmware_shown() {
  read -r px py <<< "$(at 1319 14)"
  import -window root -crop "$(python3 -c "print(f'{round(90 * $scale)}x{round(70 * $scale)}+$px+$py')")" "$work/version.png"
  /usr/bin/convert "$work/version.png" -resize 400% -negate "$work/version-big.png"
  tesseract "$work/version-big.png" - 2> /dev/null | tr -d ' '
}
# The Size button's list: from the size shown, Up or Down to the entry.
choose_size() {  # FROM_INDEX TO_INDEX
  click 208 49
  sleep 0.7
  local steps=$(($2 - $1)) key=Down
  [ "$steps" -lt 0 ] && { steps=$((-steps)); key=Up; }
  for _ in $(seq "$steps"); do xdotool key "$key"; done
  xdotool key Return
  sleep 1.5
  measure
}
# A file dialog: the name typed into its name box, then Return.
answer_file() {  # TITLE NAME
  local dialog
  dialog=$(wait_for_window "$1")
  sleep 0.5
  xdotool mousemove --window "$dialog" 300 430 click 1
  sleep 0.2
  xdotool type --delay 20 "$2"
  xdotool key Return
}
transfer_done() {
  wait_for_window "Transferring:" > /dev/null
  wait_gone "Transferring:" 120
}
stop() { close_and_wait "$window" 100 "$work/err"; }

# 1. The first start: 120 % on this screen, the whole window on it,
# connected, firmware 1.202.
start
[ "$scale" = 1.2 ] || fail "started at scale $scale, wanted the automatic 1.2"
geometry=$(xdotool getwindowgeometry --shell "$window")
wx=$(sed -n 's/^X=//p' <<< "$geometry") wy=$(sed -n 's/^Y=//p' <<< "$geometry")
ww=$(sed -n 's/^WIDTH=//p' <<< "$geometry") wh=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
[ "$wx" -ge 0 ] && [ "$wy" -ge 0 ] && [ $((wx + ww)) -le 1920 ] && [ $((wy + wh)) -le 1200 ] \
  || fail "the window ${ww}x${wh} at ($wx, $wy) leaves the 1920 x 1200 screen"
for _ in $(seq 50); do
  [[ "$(firmware_shown)" == *1.202* ]] && break
  sleep 0.2
done
[[ "$(firmware_shown)" == *1.202* ]] || fail "the firmware version is not shown: $(firmware_shown)"
say "started at 120 % (${ww}x${wh} at $wx, $wy), connected, firmware 1.202 shown"
if [ "$steps" = connect ]; then
  import -window "$window" "$shots/corvantide-manager-connected.png"
  stop
  exit 0
fi

# 2. 80 %, then 100 %.
choose_size 6 2
[ "$scale" = 0.8 ] || fail "scale $scale after choosing 80 %"
import -window "$window" "$shots/corvantide-manager-80.png"
choose_size 2 4
[ "$scale" = 1.0 ] || fail "scale $scale after choosing 100 %"
import -window "$window" "$shots/corvantide-manager-100.png"
[ "$(head -c 1 "$settings")" = 4 ] || fail "the settings file does not keep 100 %"
say "sizes 80 % and 100 % chosen, screenshots in $shots"

# 3. Backup Unit.
click 1038 49
answer_file "Backup Unit" e2e
transfer_done
backup=$backups/e2e.corvagrdbackup
# The file is written on a thread of its own; the program finishes its last
# writing before it ends.
stop
[ -s "$backup" ] || fail "no backup file written"
say "backup written: $(stat -c %s "$backup") bytes"
# The same unit backed up by the command line: every entry the same, but
# the time of the backup.
"$cli" backup "$work/cli.corvagrdbackup" --virtual "$unit" 2> "$work/cli-backup.log" || fail "the CLI's backup"
grep -q "8 banks, 5 multi banks" "$work/cli-backup.log" || fail "the CLI's backup lacks banks: $(cat "$work/cli-backup.log")"
python3 - "$backup" "$work/cli.corvagrdbackup" << 'COMPARE' || fail "the backup differs from the CLI's backup of the unit"
import sys, zipfile
window, cli = (zipfile.ZipFile(name) for name in sys.argv[1:3])
entries = lambda archive: {e: archive.read(e) for e in archive.namelist() if e != "timestamp"}
window_entries, cli_entries = entries(window), entries(cli)
for name in sorted(set(window_entries) | set(cli_entries)):
    if window_entries.get(name) != cli_entries.get(name):
        print(f"  entry {name} differs", file=sys.stderr)
sys.exit(window_entries != cli_entries)
COMPARE
say "the backup holds what the CLI's backup of the unit holds: $(tr -d '\r' < "$work/cli-backup.log" | tail -n1)"

# 4. The unit changes; the second start keeps 100 % and restores it.
"$cli" pull C "$work/c.corva" --virtual "$unit" 2> /dev/null || fail "pull C"
"$cli" push "$work/c.corva" A --virtual "$unit" 2> /dev/null || fail "push C onto A"
start
[ "$scale" = 1.0 ] || fail "the second start is at scale $scale, not the 100 % chosen before"
for _ in $(seq 50); do
  [[ "$(firmware_shown)" == *1.202* ]] && break
  sleep 0.2
done
click 1094 49
answer_file "Restore Unit" e2e.corvagrdbackup
warning=$(wait_for_window "WARNING!")
import -window "$warning" "$shots/corvantide-manager-warning.png"
xdotool key Return
transfer_done
stop
"$cli" pull A "$work/a-after.corva" --virtual "$unit" 2> /dev/null || fail "pull A after the restore"
cmp -s "$work/a-before.corva" "$work/a-after.corva" || fail "the restore did not bring bank A back"
say "restore through the tool bar brought the unit's bank A back"
