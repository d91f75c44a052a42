#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A syntax check of a udev rules file, for systems whose udevadm has no
# "verify" (before systemd 254): every rule is comma-separated KEY[{attr}]
# OPERATOR "value" pairs with known keys, matches use == or !=, assignments
# =, +=, -= or :=, every rule matches something and assigns something, and
# device permissions are an octal MODE and an existing GROUP.
#   check-udev-rule.sh RULES_FILE
set -euo pipefail
match_keys=' ACTION DEVPATH KERNEL KERNELS SUBSYSTEM SUBSYSTEMS DRIVER DRIVERS ATTR ATTRS SYSCTL ENV CONST TAG TAGS TEST PROGRAM RESULT NAME SYMLINK '
assign_keys=' NAME SYMLINK OWNER GROUP MODE TAG ENV RUN LABEL GOTO IMPORT OPTIONS SECLABEL ATTR SYSCTL '
pair='^[[:space:]]*([A-Z]+)(\{[^}]+\})?[[:space:]]*(==|!=|\+=|-=|:=|=)[[:space:]]*"([^"]*)"[[:space:]]*$'
failed=0
number=0
while IFS= read -r line || [ -n "$line" ]; do
  number=$((number + 1))
  [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
  matches=0 assigns=0
  IFS=',' read -ra pairs <<<"$line"
  for text in "${pairs[@]}"; do
    if ! [[ $text =~ $pair ]]; then
      echo "line $number: not KEY OPERATOR \"value\": $text"
      failed=1
      continue
    fi
    key=${BASH_REMATCH[1]} op=${BASH_REMATCH[3]} value=${BASH_REMATCH[4]}
    if [[ $op == "==" || $op == "!=" ]]; then
      [[ $match_keys == *" $key "* ]] || { echo "line $number: $key cannot be matched"; failed=1; }
      matches=$((matches + 1))
    else
      [[ $assign_keys == *" $key "* ]] || { echo "line $number: $key cannot be assigned"; failed=1; }
      assigns=$((assigns + 1))
    fi
    if [ "$key" = MODE ] && ! [[ $value =~ ^0?[0-7]{3}$ ]]; then
      echo "line $number: MODE $value is not octal"
      failed=1
    fi
    if [ "$key" = GROUP ] && ! getent group "$value" >/dev/null; then
      echo "line $number: no group $value here"
      failed=1
    fi
  done
  if [ $matches -eq 0 ] || [ $assigns -eq 0 ]; then
    echo "line $number: a rule needs a match and an assignment"
    failed=1
  fi
done <"$1"
exit $failed
