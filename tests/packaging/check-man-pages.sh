#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every installed program's man page is true to its --help: the page names
# exactly the long options that the help texts name, and every command the
# help lists; and man renders it without a warning.
#   check-man-pages.sh PREFIX PROGRAM...
# The help texts are the program's --help and, for each command it lists
# (an indented lower-case word), that command's --help where it has one.
set -euo pipefail
prefix=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PATH=$prefix/bin:$PATH
unset DISPLAY
failed=0

options_in() { grep -o -E -- '--[a-z][a-z0-9-]*' "$1" | sort -u || true; }

for program in "$@"; do
  page=$prefix/share/man/man1/$program.1.gz
  help=$work/$program.help
  "$program" --help >"$help" 2>&1 || {
    echo "FAIL: $program --help exits $?"
    failed=1
    continue
  }
  commands=$(sed -n -E 's/^  ([a-z][a-z-]*)( .*)?$/\1/p' "$help" | sort -u)
  for command in $commands; do
    "$program" "$command" --help >>"$help" 2>/dev/null || true
  done

  # The page's source with groff's escaped hyphens and font changes undone.
  zcat "$page" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' >"$work/$program.man"
  only_help=$(comm -23 <(options_in "$help") <(options_in "$work/$program.man"))
  only_page=$(comm -13 <(options_in "$help") <(options_in "$work/$program.man"))
  if [ -n "$only_help" ]; then
    echo "FAIL: $program's man page lacks" $only_help
    failed=1
  fi
  if [ -n "$only_page" ]; then
    echo "FAIL: $program's man page names options its --help does not:" $only_page
    failed=1
  fi
  for command in $commands; do
    grep -q -w -- "$command" "$work/$program.man" || {
      echo "FAIL: $program's man page lacks the command $command"
      failed=1
    }
  done

  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
  if [ -n "$warnings" ]; then
    echo "FAIL: man warns about $program.1: $warnings"
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "The man pages of $* are true to their --help."
exit $failed
