// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/UserFolders.h"

#include <cstdlib>

namespace corvantide {

namespace {

// Serves both as the line prefix in user-dirs.dirs and as the environment variable's name.
constexpr auto kDocumentsKey = "XDG_DOCUMENTS_DIR";

// These two are used on Linux only.
[[maybe_unused]] juce::String environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? juce::String::fromUTF8(value) : juce::String();
}

[[maybe_unused]] juce::File home() {
  return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

// A path as user-dirs.dirs writes it: $HOME/relative or /absolute.
std::optional<juce::File> pathOf(const juce::String& value, const juce::File& home) {
  // "$HOME" alone gives home, "$HOME/x" gives a child of home, and an absolute path is taken as it
  // is. Anything else, such as a relative path, gives no value.
  if (value == "$HOME") return home;
  if (value.startsWith("$HOME/"))
    return home.getChildFile(value.fromFirstOccurrenceOf("$HOME/", false, false));
  if (juce::File::isAbsolutePath(value)) return juce::File(value);
  return std::nullopt;
}

}  // namespace

std::optional<juce::File> documentsFolderIn(const juce::String& userDirs, const juce::File& home) {
  std::optional<juce::File> found;
  // Example: the line XDG_DOCUMENTS_DIR="$HOME/Docs" is trimmed after '=', its quotes are removed,
  // and it gives home/Docs.
  for (const juce::String& line : juce::StringArray::fromLines(userDirs)) {
    const juce::String trimmed = line.trim();
    // Lines are trimmed first, so indented lines count; lines starting with '#' never match.
    if (!trimmed.startsWith(juce::String(kDocumentsKey) + "=")) continue;
    // As the shell reads it: the last assignment counts.
    found = pathOf(trimmed.fromFirstOccurrenceOf("=", false, false).trim().unquoted(), home);
  }
  return found;
}

juce::File userApplicationDataFolder() {
#if JUCE_LINUX
  const juce::String configHome = environment("XDG_CONFIG_HOME");
  // An empty or relative XDG_CONFIG_HOME is ignored in favour of ~/.config.
  if (juce::File::isAbsolutePath(configHome)) return juce::File(configHome);
  return home().getChildFile(".config");
#else
  return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
#endif
}

juce::File userDocumentsFolder() {
#if JUCE_LINUX
  // Tried in order: user-dirs.dirs, then the environment variable, then ~/Documents. A later
  // unusable assignment in the file resets the result to no value.
  const juce::File userDirs = userApplicationDataFolder().getChildFile("user-dirs.dirs");
  if (auto named = documentsFolderIn(userDirs.loadFileAsString(), home())) return *named;
  if (auto named = pathOf(environment(kDocumentsKey), home())) return *named;
  return home().getChildFile("Documents");
#else
  return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
#endif
}

}  // namespace corvantide
