#include "manager/data/NameRules.h"

#include "manager/data/EditMessages.h"

namespace corvantide {
namespace {

constexpr int kPartNameStem = 14;

bool hasIllegalCharacter(const juce::String& name) {
  for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
    if (*p >= 128 || juce::String(kIllegalNameCharacters).containsChar(*p)) return true;
  return false;
}

}  // namespace

std::optional<juce::String> nameProblem(const juce::String& name, int maxLength) {
  if (name.length() > maxLength) return juce::String(messages::kNameTooLong);
  if (hasIllegalCharacter(name)) return juce::String(messages::kNameIllegal);
  return std::nullopt;
}

std::optional<juce::String> renameProblem(const juce::String& name, int maxLength) {
  if (name.isEmpty()) return juce::String(messages::kNameEmpty);
  return nameProblem(name, maxLength);
}

juce::String derivePartName(const juce::String& multiName, NamePart part) {
  const juce::String suffix = part == NamePart::Upper ? "-U" : "-L";
  if (multiName.endsWith(suffix)) return multiName;
  return multiName.substring(0, kPartNameStem) + suffix;
}

}  // namespace corvantide
