#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a user does with the installed command-line programs, from the
# installed tree alone (run by without-trees.sh):
#   use-installed-tree.sh PREFIX VERSION PROGRAM...
# - every program answers --version with its name and the project's version;
# - corvantide-flash packs, inspects and flashes a package into a simulated
#   unit, whose flash then equals the package, and keeps its log in the
#   user's state folder;
# - no program writes into the installed tree (it may be writable, as /usr
#   is to root);
# - corvantide-manager-cli pulls a bank from a simulated unit and edits it,
#   and finds its factory-digest list in share/corvantide/ of its own
#   prefix: a copy of the tree moved elsewhere reads its own list.
set -euo pipefail
prefix=$1 version=$2
shift 2
programs=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work/home PATH=$prefix/bin:/usr/bin:/bin
unset XDG_STATE_HOME DISPLAY
mkdir -p "$HOME"
fail() {
  echo "FAIL: $*"
  exit 1
}
tree_before=$(find "$prefix" | sort)

for program in "${programs[@]}"; do
  said=$("$program" --version 2>/dev/null) || fail "$program --version exits $?"
  [ "$said" = "$program $version" ] || fail "$program --version says '$said'"
done
echo "--version: ${programs[*]}"

head -c 70000 /dev/urandom >main.bin
head -c 3000 /dev/urandom >keys.bin
corvantide-flash pack --edition GR -o fw.dat "R8 code=main.bin:1.0" "stm32F030 code=keys.bin:0.4" >/dev/null
corvantide-flash inspect fw.dat >inspect.out
grep -q 'Edition: *4 (GR)' inspect.out || fail "inspect does not see a Grande package: $(cat inspect.out)"
corvantide-flash flash fw.dat --simulate GR --yes --dump-flash flash >flash.out 2>&1 ||
  fail "flash exits $?: $(cat flash.out)"
cmp main.bin flash/main-40020000.bin && cmp keys.bin flash/keyboard-08002800.bin
[ -s "$HOME/.local/state/corvantide/PC_R8.log" ] || fail "no log in the user's state folder"
echo "corvantide-flash: packed, inspected and flashed a simulated Grande"

unit="FS:state=$work/unit"
corvantide-manager-cli pull A a.corva --virtual "$unit" 2>/dev/null || fail "pull exits $?"
cp a.corva factory.corva
corvantide-manager-cli bank rename a.corva 0 Edited || fail "rename exits $?"
corvantide-manager-cli bank ls a.corva >ls.out
grep -q Edited ls.out || fail "the rename did not reach the file"

[ "$(find "$prefix" | sort)" = "$tree_before" ] ||
  fail "the programs wrote into the installed tree: $(comm -13 <(echo "$tree_before") <(find "$prefix" | sort))"

cp -a "$prefix" moved
md5sum factory.corva | cut -c1-32 >>moved/share/corvantide/corvantide-factory-digests.txt
if moved/bin/corvantide-manager-cli bank rename factory.corva 0 Changed 2>refused.txt; then
  fail "the moved tree changed a bank listed in its factory digests"
fi
grep -q 'factory data' refused.txt || fail "the refusal says '$(cat refused.txt)'"
corvantide-manager-cli bank rename factory.corva 0 Changed || fail "the installed tree took the moved tree's list"
echo "corvantide-manager-cli: pulled and edited a bank; each tree reads its own factory digests"
