#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole suite, windows included, under a sanitizer:
#
#   scripts/sanitize.sh asan|tsan [ctest arguments...]
#
# asan: AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer over
# a debug build (assertions and JUCE's leak detector on); tsan:
# ThreadSanitizer. Builds the preset (build-asan/ or build-tsan/) at a low
# priority, runs ctest with SANITIZE_JOBS jobs (3 by default) and says how
# long each half took. Extra arguments go to ctest (-R REGEX, -L gui, ...).
# Reports from libraries that are not ours are suppressed by the files in
# tests/support/sanitizers/, each entry with its reason.
#
# Not part of ./test.sh: the two builds and runs take far longer than the
# suite itself.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-}
case $preset in
  asan | tsan) shift ;;
  *)
    echo "usage: scripts/sanitize.sh asan|tsan [ctest arguments...]" >&2
    exit 2
    ;;
esac
suppressions=$PWD/tests/support/sanitizers

started=$(date +%s)
nice -n 10 scripts/build.sh "$preset"
built=$(date +%s)

# Any report fails the test that made it: ASan and UBSan stop the program,
# LeakSanitizer and ThreadSanitizer end it with a failing status.
export LSAN_OPTIONS=suppressions=$suppressions/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1
export TSAN_OPTIONS=suppressions=$suppressions/tsan.supp:second_deadlock_stack=1
if [ "$preset" = asan ]; then
  # JUCE opens the X libraries itself and closes them when it shuts down;
  # what they hold until then is unreachable once they are gone, and reported
  # from "<unknown module>", which no suppression can name. Loaded for the
  # whole run they stay: their memory stays theirs, and a real report names
  # its library. (ASan then no longer comes first among the preloaded.)
  x=$(dirname "$(ldconfig -p | awk '$1 == "libX11.so.6" { print $NF; exit }')")
  # Colons, not blanks: umockdev-wrapper puts LD_PRELOAD on a command line
  # unquoted.
  export LD_PRELOAD="$x/libX11.so.6:$x/libXext.so.6:$x/libXcursor.so.1:$x/libXinerama.so.1:$x/libXrender.so.1:$x/libXrandr.so.2"
  export ASAN_OPTIONS=verify_asan_link_order=0
fi

status=0
ctest --test-dir "build-$preset" --output-on-failure --no-tests=error -j "${SANITIZE_JOBS:-3}" "$@" || status=$?
ended=$(date +%s)
echo "sanitize $preset: build $((built - started)) s, tests $((ended - built)) s"
exit "$status"
