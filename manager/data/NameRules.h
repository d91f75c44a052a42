// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules for new patch and multi names, and the part names derived from a
// multi name ("Name parts with Multi Name").

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <string_view>

namespace corvantide {

inline constexpr int kMaxNameCharacters = 16;
inline constexpr const char* kIllegalNameCharacters = "\\/:*?\"<>|";

enum class NamePart { Upper, Lower };

// The message that refuses a name given as UTF-8 bytes, or nothing when it
// passes: too many characters first, then anything but printable ASCII (a
// byte of 128 or more, or a control character such as a tab or a line break)
// or one of the nine illegal characters. Bytes that are no UTF-8 at all are
// refused as illegal characters; nothing is converted before the check. The
// empty name is the caller's check (see bytesRenameProblem).
std::optional<std::string> bytesNameProblem(std::string_view utf8, int maxLength = kMaxNameCharacters);
// bytesNameProblem, with the empty name refused first as the rename does.
std::optional<std::string> bytesRenameProblem(std::string_view utf8, int maxLength = kMaxNameCharacters);

// The same for text typed into the rename dialog.
std::optional<juce::String> nameProblem(const juce::String& name, int maxLength = kMaxNameCharacters);
std::optional<juce::String> renameProblem(const juce::String& name, int maxLength = kMaxNameCharacters);

// A multi name that already ends in "-U" ("-L") is taken as it is; otherwise
// its first 14 characters with the suffix appended.
juce::String derivePartName(const juce::String& multiName, NamePart part);

}  // namespace corvantide
