// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/NameRules.h"

#include <cstring>

#include "manager/data/ByteText.h"
#include "manager/data/EditMessages.h"

namespace corvantide {
namespace {

// Fourteen characters plus the two-character suffix give 16, which is kMaxNameCharacters, so a
// shortened part name stays within the name limit.
constexpr int kPartNameStem = 14;

bool isLegal(char c) {
  const auto byte = static_cast<uint8_t>(c);
  // Only bytes 0x20 to 0x7E pass. Every byte of a multi-byte UTF-8 sequence is 0x80 or more, so
  // any non-ASCII character is refused here. A zero byte fails the range test before strchr is
  // reached.
  return byte >= 0x20 && byte < 0x7F && std::strchr(kIllegalNameCharacters, c) == nullptr;
}

template <typename Problem>
std::optional<juce::String> asText(const Problem& problem) {
  if (!problem) return std::nullopt;
  return juce::String(*problem);
}

}  // namespace

std::optional<std::string> bytesNameProblem(std::string_view utf8, int maxLength) {
  // The length is checked before the bytes. A name that is too long and also holds a tab reports
  // kNameTooLong.
  const int characters = utf8Length(utf8);
  if (characters > maxLength) return std::string(messages::kNameTooLong);
  for (char c : utf8)
    if (!isLegal(c)) return std::string(messages::kNameIllegal);
  return std::nullopt;
}

std::optional<std::string> bytesRenameProblem(std::string_view utf8, int maxLength) {
  if (utf8.empty()) return std::string(messages::kNameEmpty);
  return bytesNameProblem(utf8, maxLength);
}

std::optional<juce::String> nameProblem(const juce::String& name, int maxLength) {
  return asText(bytesNameProblem(name.toStdString(), maxLength));
}

std::optional<juce::String> renameProblem(const juce::String& name, int maxLength) {
  return asText(bytesRenameProblem(name.toStdString(), maxLength));
}

// For example, "Warm Strings Ensemble" with Lower gives "Warm Strings E-L". "Pad-U" with Upper
// comes back unchanged, at whatever length it has. "Pad-U" with Lower gives "Pad-U-L".
juce::String derivePartName(const juce::String& multiName, NamePart part) {
  const juce::String suffix = part == NamePart::Upper ? "-U" : "-L";
  if (multiName.endsWith(suffix)) return multiName;
  return multiName.substring(0, kPartNameStem) + suffix;
}

}  // namespace corvantide
