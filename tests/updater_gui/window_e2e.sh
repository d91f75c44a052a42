#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# window_e2e.sh STYLE SCENARIO PROGRAM FLASH GUI_WM SHOTS
# Runs one of the updater windows as a user does, on its own Xvfb screen in a
# scratch HOME, against the simulated unit, driven with keys only:
#   update        a package and --simulate: START UPDATE (Tab, Space), wait
#                 for the finished box, Return, close; the dumped flash must
#                 be the package's components
#   incompatible  the package on a unit of another edition: the
#                 "Incompatible file! " box, and nothing written
#   second-copy   (win) a second copy ends at once, silently, without a
#                 window, and leaves the first one running
#   close-during  closing the window while the worker waits in the pause
#                 before the controller note is hidden ends the program at once
# STYLE is win (corvantide-updater) or mac (corvantide-updater-mac). Boxes
# are read with tesseract when it is installed. Screenshots land in SHOTS.
set -euo pipefail
. "$(dirname "$0")/../gui/xvfb_screen.sh"
style=$1 scenario=$2 program=$3 flash=$4 wm=$5 shots=$6

# One thread each: on a busy machine OpenMP's spinning threads make a
# second's reading take many.
export OMP_THREAD_LIMIT=1 MAGICK_THREAD_LIMIT=1
xvfb_harness "window_e2e $style $scenario"
fail_logs=("$work/stderr")

if [ "$style" = win ]; then
  title="Corvantide Updater" box_title="Corvantide Updater" tabs=(Tab)
  finished="Update finished. Please reboot the Corvantide."
else
  title="CorvantideUpdater" box_title="Corvantide Updater" tabs=(Tab Tab)
  finished="Update finished.Please reboot the Corvantide."
fi
name=$(basename "$program")

start_screen "$work" "$wm" || fail "no screen"
mkdir -p "$work/home" "$shots"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home/run"
mkdir -p "$XDG_RUNTIME_DIR"

# Top-level windows titled exactly $1.
windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
# Waits until $2 windows titled $1 are up (or gone, for 0); the newest last.
wait_windows() {
  for _ in $(seq 150); do
    [ "$(windows "$1" | wc -l)" -eq "$2" ] && return 0
    sleep 0.1
  done
  fail "expected $2 window(s) titled \"$1\", found $(windows "$1" | wc -l)"
}
# The box: the window titled $box_title that is not the main window.
box_window() { windows "$box_title" | grep -vx "$main" | tail -n1; }
# What the box says, when tesseract can read it.
check_box_text() {
  local want=$1 shot=$2
  command -v tesseract > /dev/null || return 0
  /usr/bin/convert "$shot" -negate -resize 200% -colorspace Gray "$work/ocr.png"
  [ "$style" = mac ] && /usr/bin/convert "$shot" -resize 200% -colorspace Gray "$work/ocr.png"
  tesseract "$work/ocr.png" - 2> /dev/null | tr '\n' ' ' > "$work/ocr.txt"
  grep -qF "$want" "$work/ocr.txt" || fail "the box reads \"$(cat "$work/ocr.txt")\", not \"$want\""
}
start() {
  "$program" "$@" > "$work/stdout" 2> "$work/stderr" &
  program_pid=$!
  main=$(wait_for_window "$title")
}
press() {
  xdotool windowfocus "$main"
  sleep 0.2
  xdotool key "$@"
}
# Closes the main window as a close box does; the program must end by
# itself within $1 tenths of a second, successfully and silently.
close_main() { close_and_wait "$main" "$1" "$work/stderr"; }

head -c 300000 /dev/urandom > "$work/code.bin"
head -c 1000 /dev/urandom > "$work/sub.bin"
"$flash" pack --edition FS -o "$work/fw.dat" "R8 code=$work/code.bin" "stm32 code=$work/sub.bin" > /dev/null

case "$scenario" in
  update | incompatible)
    unit=FS want="$finished"
    [ "$scenario" = incompatible ] && unit=CP want="Incompatible file!"
    start --simulate "$unit" --dump-flash "$work/dump" "$work/fw.dat"
    [ "$scenario" = update ] && import -window "$main" "$shots/$name-window.png"
    press "${tabs[@]}"
    sleep 0.2
    press space
    wait_windows "$box_title" $(([ "$style" = win ] && echo 2) || echo 1)
    box=$(box_window)
    sleep 0.3
    import -window "$box" "$shots/$name-$scenario-box.png"
    check_box_text "$want" "$shots/$name-$scenario-box.png"
    xdotool windowfocus "$box"
    xdotool key Return
    wait_windows "$box_title" $(([ "$style" = win ] && echo 1) || echo 0)
    sleep 0.3
    import -window "$main" "$shots/$name-$scenario-after.png"
    close_main 50
    if [ "$scenario" = update ]; then
      cmp "$work/dump/main-40020000.bin" "$work/code.bin" || fail "the main board's flash is not the package's"
      cmp "$work/dump/sub-08010000.bin" "$work/sub.bin" || fail "the sub-board's flash is not the package's"
    else
      [ -z "$(ls -A "$work/dump")" ] || fail "an incompatible unit was written: $(ls "$work/dump")"
    fi
    ;;
  second-copy)
    start
    "$program" > "$work/stdout2" 2> "$work/stderr2" &
    second_pid=$!
    ends_within "$second_pid" 50 || fail "the second copy is still running"
    status=0
    wait "$second_pid" || status=$?
    second_pid=
    [ "$status" -eq 0 ] || fail "the second copy ended with status $status"
    [ -s "$work/stdout2" ] || [ -s "$work/stderr2" ] && fail "the second copy said something"
    [ "$(windows "$title" | wc -l)" -eq 1 ] || fail "the second copy showed a window"
    kill -0 "$program_pid" 2>/dev/null || fail "the first copy ended"
    close_main 50
    ;;
  close-during)
    "$flash" pack --edition FS -o "$work/fw.dat" "gd32 code=$work/sub.bin" "R8 code=$work/code.bin" > /dev/null
    start --simulate FS:sub=gd32 "$work/fw.dat"
    press "${tabs[@]}"
    sleep 0.2
    press space
    # The worker now waits 2 s before it hides the note.
    sleep 0.5
    close_main 10
    ;;
  *) fail "unknown scenario" ;;
esac
echo "window_e2e $style $scenario: passed"
