#pragma once
// The rules for new patch and multi names, and the part names derived from a
// multi name ("Name parts with Multi Name").

#include <juce_core/juce_core.h>

#include <optional>

namespace corvantide {

inline constexpr int kMaxNameCharacters = 16;
inline constexpr const char* kIllegalNameCharacters = "\\/:*?\"<>|";

enum class NamePart { Upper, Lower };

// The message that refuses `name`, or nothing when it passes: too many
// characters first, then non-ASCII or one of the nine illegal characters.
// The empty name is the caller's check (see emptyNameProblem).
std::optional<juce::String> nameProblem(const juce::String& name, int maxLength = kMaxNameCharacters);

// nameProblem, with the empty name refused first as the rename does.
std::optional<juce::String> renameProblem(const juce::String& name, int maxLength = kMaxNameCharacters);

// A multi name that already ends in "-U" ("-L") is taken as it is; otherwise
// its first 14 characters with the suffix appended.
juce::String derivePartName(const juce::String& multiName, NamePart part);

}  // namespace corvantide
