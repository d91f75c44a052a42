#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Clang's thread-safety analysis over the sources whose locks are annotated
# (base/ThreadSafety.h): the framer, the request queue and the updater windows' queue.
# Only a syntax pass: nothing is built, it takes seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
clang=${CLANG:-clang++}
if ! command -v "$clang" >/dev/null; then
  echo "check-thread-safety: $clang not found (scripts/bootstrap.sh installs clang)" >&2
  exit 1
fi
# JUCE's headers as the libraries see them: the modules they use, no settings.
juce=(-isystem /usr/share/juce/modules -DJUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1 -DLINUX=1
  -DJUCE_MODULE_AVAILABLE_juce_core=1 -DJUCE_MODULE_AVAILABLE_juce_events=1 -DJUCE_MODULE_AVAILABLE_juce_cryptography=1)
sources=(engine/MainThreadQueue.cpp manager/wire/*.cpp manager/protocol/SysExCatalogue.cpp manager/protocol/SysExLink.cpp)
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -I{} "$clang" -std=c++20 -fsyntax-only -Wthread-safety -Werror -I. "${juce[@]}" {}
