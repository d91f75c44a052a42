#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# window_e2e.sh STYLE SCENARIO PROGRAM FLASH GUI_WM SHOTS [evilwm]
# Runs one of the updater windows as a user does, on its own Xvfb screen in a
# scratch HOME, against the simulated unit, driven with keys only:
#   update        a package and --simulate: START UPDATE (Tab, Space), wait
#                 for the finished box, Return, close; the dumped flash must
#                 be the package's components
#   incompatible  the package on a unit of another edition: the
#                 "Incompatible file! " box, and nothing written
#   second-copy   (win) a second copy ends at once, silently, without a
#                 window, and leaves the first one running
#   silent-stop   a start the unit refuses without an error text: a box
#                 says the update stopped, and nothing is written
#   empty-package a package without components is refused when it is read
#   close-during  closing the window during an update asks first; Continue
#                 updating (Return) goes on, Stop ends the program at once
#                 with status 1 and says so
#   system-menu   (win, a Windows program) the system menu that the icon at
#                 the left of the title bar opens ends with "About Corvantide
#                 Updater..."; choosing it with the keyboard opens the About
#                 box
#   keys          keys only, never a click or a window focused by hand:
#                 after START disables itself, after the About box (win),
#                 after the stop question (asked on Escape) and after the
#                 finished box the keyboard still drives the window
#   details       what the package holds before it is written: Details...
#                 (win) opens a box, the macOS-style window shows it in step 3
#   no-edition    a package that names no edition warns first; Return
#                 answers Exit, and nothing is written
#   latin1-path   a package whose file name is no UTF-8 shows a replacement
#                 character, and the update writes that very file
# With evilwm the screen has that window manager as well (a small one from
# Debian); without it there is none. STYLE is win (corvantide-updater) or mac (corvantide-updater-mac). Boxes
# are read with tesseract when it is installed. Screenshots land in SHOTS.
set -euo pipefail
. "$(dirname "$0")/../../gui/xvfb_screen.sh"
style=$1 scenario=$2 program=$3 flash=$4 wm=$5 shots=$6 manager=${7:-}

# One thread each: on a busy machine OpenMP's spinning threads make a
# second's reading take many.
export OMP_THREAD_LIMIT=1 MAGICK_THREAD_LIMIT=1
xvfb_harness "window_e2e $style $scenario"
fail_logs=("$work/stderr" "$work/manager.log")
manager_pid=
# The whole screen as it was when the run failed.
on_fail() {
  [ -n "${DISPLAY:-}" ] && import -window root "$shots/$(basename "$program")-$scenario${manager:+-$manager}-failed.png" 2> /dev/null || true
}

if [ "$style" = win ]; then
  title="Corvantide Updater" box_title="Corvantide Updater" tabs=(Tab)
  finished="Update finished. Please reboot the Corvantide."
else
  title="CorvantideUpdater" box_title="Corvantide Updater" tabs=(Tab Tab)
  finished="Update finished.Please reboot the Corvantide."
fi
name=$(basename "$program")

start_screen "$work" "$wm" || fail "no screen"
if [ -n "$manager" ]; then
  case "$manager" in
    # evilwm needs a font named; the screen has the built-in "fixed".
    evilwm) evilwm -fn fixed > "$work/manager.log" 2>&1 & ;;
    *) fail "unknown window manager $manager" ;;
  esac
  manager_pid=$!
  sleep 0.5
  kill -0 "$manager_pid" 2>/dev/null || fail "$manager did not start: $(cat "$work/manager.log")"
fi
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
# Keys to whichever window has the focus now.
keys() {
  [ -n "${E2E_DEBUG:-}" ] && echo "keys $* to $(xdotool getwindowfocus) ($(xdotool getwindowfocus getwindowname 2>/dev/null))" >&2
  xdotool key "$@"
  sleep 0.4
}
# Waits until the window $1 has the keyboard focus: nobody clicks or
# focuses a window by hand here.
wait_focus() {
  for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "window $1 ($(xdotool getwindowname "$1" 2>/dev/null)) did not get the keyboard focus; $(xdotool getwindowfocus 2>/dev/null) has it"
}
# Waits for the box (or the About box) to be up, with the focus: $1 windows
# titled $2 in all.
wait_box() {
  local title=${2:-$box_title}
  wait_windows "$title" "$1"
  wait_focus "$(windows "$title" | grep -vx "$main" | tail -n1)"
  sleep 0.2
}
# Waits for the boxes to be gone and the main window to have the focus again.
wait_main() {
  wait_windows "${1:-$box_title}" "${2:-$boxes_gone}"
  wait_focus "$main"
  sleep 0.2
}
boxes_up=$([ "$style" = win ] && echo 2 || echo 1)
boxes_gone=$([ "$style" = win ] && echo 1 || echo 0)
# Screenshot of the box, and its text when tesseract can read it.
read_box() {
  box=$(box_window)
  import -window "$box" "$shots/$name-$scenario-$2.png"
  check_box_text "$1" "$shots/$name-$scenario-$2.png"
}
expect_nothing_written() {
  [ -z "$(ls -A "$work/dump" 2>/dev/null)" ] || fail "the unit was written: $(ls "$work/dump")"
}
# Closes the main window as a close box does; the program must end by
# itself within $1 tenths of a second, successfully and silently.
close_main() { close_and_wait "$main" "$1" "$work/stderr"; }

head -c 300000 /dev/urandom > "$work/code.bin"
head -c 1000 /dev/urandom > "$work/sub.bin"
head -c 30000 /dev/urandom > "$work/small.bin"
"$flash" pack --edition FS -o "$work/fw.dat" "R8 code=$work/code.bin" "stm32 code=$work/sub.bin" > /dev/null

case "$scenario" in
  update | incompatible)
    unit=FS want="$finished"
    [ "$scenario" = incompatible ] && unit=CP want="Incompatible file!"
    start --simulate "$unit" --dump-flash "$work/dump" "$work/fw.dat"
    if [ "$scenario" = update ]; then
      wait_until_drawn "$main"
      import -window "$main" "$shots/$name-window.png"
    fi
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
  silent-stop)
    start --simulate FS:wrong-start --dump-flash "$work/dump" "$work/fw.dat"
    press "${tabs[@]}"
    sleep 0.2
    press space
    wait_box $boxes_up
    read_box "Update stopped without an error message" box
    keys Return
    wait_main
    close_main 50
    expect_nothing_written
    ;;
  empty-package)
    head -c 91 "$work/fw.dat" > "$work/empty.dat"
    start --simulate FS --dump-flash "$work/dump" "$work/empty.dat"
    wait_box $boxes_up
    read_box "Package contains no components." box
    keys Return
    # Then the window's own refusal.
    wait_box $boxes_up
    keys Return
    wait_main
    close_main 50
    expect_nothing_written
    ;;
  close-during)
    # 60 data packets of 200 ms: a run of 12 s, long enough on a busy machine.
    "$flash" pack --edition FS -o "$work/slow.dat" "R8 code=$work/sub.bin" "R8 patch=$work/small.bin" > /dev/null
    start --simulate FS:slow=200 --dump-flash "$work/dump" "$work/slow.dat"
    press "${tabs[@]}"
    sleep 0.2
    press space
    sleep 0.5
    "$wm" close "$main" || fail "could not ask the window to close"
    wait_box $boxes_up
    read_box "Stop the update?" question
    # Return: Continue updating, the default.
    keys Return
    wait_main
    kill -0 "$program_pid" 2>/dev/null || fail "ended although Continue updating was chosen"
    # The bar, the counter and the whole run's bytes and time left.
    sleep 1.5
    import -window "$main" "$shots/$name-during.png"
    "$wm" close "$main" || fail "could not ask the window to close"
    wait_box $boxes_up
    keys Tab
    keys space
    ends_within "$program_pid" 10 || fail "still running 1 s after Stop"
    status=0
    wait "$program_pid" || status=$?
    program_pid=
    [ "$status" -eq 1 ] || fail "ended with status $status after Stop, not 1"
    grep -q "the update was stopped" "$work/stderr" || fail "did not say that the update was stopped"
    ;;
  keys)
    "$flash" pack --edition FS -o "$work/slow.dat" "R8 code=$work/sub.bin" "R8 patch=$work/small.bin" > /dev/null
    start --simulate FS:slow=200 "$work/slow.dat"
    press "${tabs[@]}"
    sleep 0.2
    press space
    # START has disabled itself, and it had the focus.
    sleep 0.5
    if [ "$style" = win ]; then
      keys F1
      wait_box 1 "About $box_title"
      keys Return
      wait_main "About $box_title" 0
    fi
    keys Escape
    wait_box $boxes_up
    keys Escape
    wait_main
    kill -0 "$program_pid" 2>/dev/null || fail "ended although Escape on the question goes on updating"
    wait_box $boxes_up
    keys Return
    wait_main
    # The focus is back on the first button: Tab to the update button and
    # Space run the update again.
    keys "${tabs[@]}"
    keys space
    wait_box $boxes_up
    keys Return
    wait_main
    if [ "$style" = win ]; then
      keys F1
      wait_box 1 "About $box_title"
      keys Escape
      wait_main "About $box_title" 0
    fi
    close_main 50
    ;;
  details)
    start --simulate FS "$work/fw.dat"
    if [ "$style" = win ]; then
      # Tab from SELECT DAT FILE: START UPDATE, then Details...
      press Tab Tab
      sleep 0.2
      press space
      wait_box $boxes_up
      read_box "In all: 301,000 bytes" box
      keys Return
      wait_main
    else
      sleep 0.5
      import -window "$main" "$shots/$name-details.png"
      if command -v tesseract > /dev/null; then
        /usr/bin/convert "$shots/$name-details.png" -crop 920x110+146+198 -negate -resize 200% \
          -colorspace Gray "$work/ocr.png"
        tesseract "$work/ocr.png" - 2> /dev/null | tr '\n' ' ' > "$work/ocr.txt"
        grep -qF "In all: 301,000 bytes" "$work/ocr.txt" || fail "step 3 reads \"$(cat "$work/ocr.txt")\""
      fi
    fi
    close_main 50
    ;;
  no-edition)
    "$flash" pack --edition none -o "$work/update.dat" "R8 code=$work/code.bin" > /dev/null
    start --simulate FS --dump-flash "$work/dump" "$work/update.dat"
    press "${tabs[@]}"
    sleep 0.2
    press space
    wait_box $boxes_up
    read_box "names no edition" question
    # Return: Exit, the default.
    keys Return
    wait_main
    close_main 50
    expect_nothing_written
    ;;
  latin1-path)
    latin1="$work/caf"$'\xe9'"-FS.dat"
    cp "$work/fw.dat" "$latin1"
    start --simulate FS --dump-flash "$work/dump" "$latin1"
    sleep 0.3
    import -window "$main" "$shots/$name-latin1-path.png"
    press "${tabs[@]}"
    sleep 0.2
    press space
    wait_box $boxes_up
    read_box "$finished" box
    keys Return
    wait_main
    close_main 50
    cmp "$work/dump/main-40020000.bin" "$work/code.bin" || fail "the main board's flash is not the package's"
    ;;
  system-menu)
    start
    sleep 0.5
    # The icon at the title bar's left end.
    xdotool mousemove --window "$main" 10 10 click 1
    sleep 1
    # The menu hangs below the icon; its small dark letters on light are
    # read as they are, enlarged, and a misread letter in the name passes.
    read -r x y <<< "$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^[XY]=//p' | tr '\n' ' ')"
    import -window root -crop "215x180+$((x + 3))+$((y + 20))" "$shots/$name-system-menu.png"
    if command -v tesseract > /dev/null; then
      /usr/bin/convert "$shots/$name-system-menu.png" -resize 300% -colorspace Gray "$work/ocr.png"
      tesseract "$work/ocr.png" - 2> /dev/null | tr '\n' ' ' > "$work/ocr.txt"
      grep -qE "About Corvant[a-z]* Updater\.\.\. *$" "$work/ocr.txt" || fail "the system menu reads \"$(cat "$work/ocr.txt")\""
    fi
    # The last entry: Up from none chosen, then Return.
    keys Up
    keys Return
    # Wine keeps the X focus on the window whose menu it was; the keys go to
    # the window the program gave the focus.
    wait_windows "About $box_title" 1
    sleep 0.5
    about=$(windows "About $box_title" | tail -n1)
    import -window "$about" "$shots/$name-about.png"
    check_box_text "Corvantide Updater Version 2.1.0" "$shots/$name-about.png"
    keys Return
    wait_windows "About $box_title" 0
    close_main 50
    ;;
  *) fail "unknown scenario" ;;
esac
echo "window_e2e $style $scenario: passed"
