// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JSON text for the --json listings.
#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace corvantide::cli {

// A quoted JSON string of record bytes: names are not UTF-8, so every byte
// outside printable ASCII is written as the character of that code.
std::string jsonString(const std::string& bytes);
// The same for a name as the link read it (one character per byte).
std::string jsonString(const juce::String& latin1);
std::string jsonStringArray(const juce::StringArray& names);
std::string jsonStringArray(const std::vector<std::string>& names);

}  // namespace corvantide::cli
