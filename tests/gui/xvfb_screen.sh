# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run windows on an X screen of their own.

# xvfb_harness NAME: what every such script starts with. Makes a scratch
# folder $work and a trap that, when the script ends, stops $second_pid,
# $program_pid, $manager_pid (a window manager, or the manager program) and
# the screen ($xvfb_pid), and removes $work. After it, fail MESSAGE says
# "NAME: MESSAGE" on standard error, then every non-empty file named in
# $fail_logs with each line after "  $fail_label: " (program by default),
# runs on_fail when the script defines one, and exits 1.
xvfb_harness() {
  harness_name=$1
  work=$(mktemp -d)
  xvfb_pid= program_pid= second_pid=
  fail_logs=() fail_label=program
  trap harness_cleanup EXIT
}
harness_cleanup() {
  local pid
  for pid in "${second_pid:-}" "${program_pid:-}" "${manager_pid:-}" "${xvfb_pid:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
fail() {
  echo "$harness_name: $*" >&2
  local log
  for log in "${fail_logs[@]}"; do
    [ -s "$log" ] && sed "s/^/  $fail_label: /" "$log" >&2
  done
  if declare -F on_fail > /dev/null; then on_fail; fi
  exit 1
}

# start_screen WORK GUI_WM [SIZE]: starts an Xvfb screen (SIZE as Xvfb's
# -screen takes it, 1600x1000x24 by default), exports DISPLAY, sets
# xvfb_pid (the caller's cleanup stops it) and keeps GUI_WM in $gui_wm.
# Xvfb picks a free display itself, so parallel runs never race for one.
# GUI_WM (tests/gui/gui_wm.cpp) makes the atoms JUCE expects of a window
# manager; -noreset keeps them after it disconnects. On failure says why on
# standard error and returns 1.
start_screen() {
  local work=$1 size=${3:-1600x1000x24}
  gui_wm=$2
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 2> "$work/xvfb.log" &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=:$(head -n1 "$work/display")
  # The screen answers before any window is looked for.
  xdpyinfo > /dev/null || { echo "no X screen on $DISPLAY" >&2; return 1; }
  "$gui_wm" atoms || { echo "could not make the window manager's atoms" >&2; return 1; }
}

# find_window TITLE: the id of the first visible window titled exactly
# TITLE, or nothing.
find_window() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true
}

# wait_for_window TITLE [TENTHS]: prints the id of the window titled TITLE
# once it shows (within TENTHS tenths of a second, 100 by default); fails
# when it does not, or when $program_pid, if set, ends first.
wait_for_window() {
  local id
  for _ in $(seq "${2:-100}"); do
    id=$(find_window "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    [ -n "${program_pid:-}" ] && ! kill -0 "$program_pid" 2>/dev/null \
      && fail "the program ended before its window \"$1\" appeared"
    sleep 0.1
  done
  fail "no window titled \"$1\""
}

# ends_within PID TENTHS: waits up to TENTHS tenths of a second for PID to
# end; returns 1 when it still runs.
ends_within() {
  for _ in $(seq "$2"); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$1" 2>/dev/null
}

# show_stacks PID: every thread's stack of PID on standard error, so that a
# program that does not end says where it waits.
show_stacks() {
  echo "  stacks of $1:" >&2
  timeout 60 gdb -p "$1" -batch -nx -ex "thread apply all bt" 2>&1 \
    | grep -E '^(Thread|#)' | sed 's/^/    /' >&2 || true
}

# close_and_wait WINDOW TENTHS [STDERR]: closes WINDOW as a window manager's
# close box would; $program_pid must then end by itself within TENTHS tenths
# of a second, with status 0 and, when STDERR (the file its standard error
# went to) is given, without a word there. Lines matching $not_the_programs
# (a grep -E pattern: what a layer under the program, such as Wine, writes
# there itself) do not count.
close_and_wait() {
  "$gui_wm" close "$1" || fail "could not ask the window to close"
  ends_within "$program_pid" "$2" \
    || { show_stacks "$program_pid"; fail "still running $(($2 / 10)) s after its window was closed"; }
  local status=0
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" -eq 0 ] || fail "ended with status $status"
  # (x^ matches no line.)
  if [ -n "${3:-}" ] && grep -q -v -E "${not_the_programs:-x^}" "$3"; then fail "wrote to standard error"; fi
  return 0
}

# wait_until_drawn WINDOW [TENTHS]: waits until the middle of WINDOW shows
# something other than black, its colour before its first paint (within
# TENTHS tenths of a second, 100 by default), so that a screenshot shows what
# the window drew; a title bar the system draws does not count. Fails when
# it stays black.
wait_until_drawn() {
  local brightest
  for _ in $(seq "${2:-100}"); do
    brightest=$(import -window "$1" png:- 2>/dev/null |
      /usr/bin/convert - -gravity center -crop 50%x50%+0+0 -format '%[fx:maxima]' info: 2>/dev/null || true)
    [ -n "$brightest" ] && [ "$brightest" != 0 ] && return 0
    sleep 0.1
  done
  fail "the window stayed black"
}
