#include "manager/data/NameRules.h"

#include <cstring>

#include "manager/data/EditMessages.h"

namespace corvantide {
namespace {

constexpr int kPartNameStem = 14;

// The number of characters of UTF-8 bytes, or -1 when they are no UTF-8
// (a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate, a value past U+10FFFF).
int utf8Characters(std::string_view bytes) {
  int characters = 0;
  for (size_t i = 0; i < bytes.size(); ++characters) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    int extra = -1;
    if (lead < 0x80)
      extra = 0;
    else if (lead >= 0xC2 && lead < 0xE0)
      extra = 1;
    else if (lead >= 0xE0 && lead < 0xF0)
      extra = 2;
    else if (lead >= 0xF0 && lead < 0xF5)
      extra = 3;
    if (extra < 0 || i + static_cast<size_t>(extra) >= bytes.size()) return -1;
    uint32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(bytes[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return -1;
      value = (value << 6) | (next & 0x3F);
    }
    const uint32_t lowest[] = {0, 0x80, 0x800, 0x10000};
    if (value < lowest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    i += static_cast<size_t>(extra) + 1;
  }
  return characters;
}

bool isLegal(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return byte >= 0x20 && byte < 0x7F && std::strchr(kIllegalNameCharacters, c) == nullptr;
}

template <typename Problem>
std::optional<juce::String> asText(const Problem& problem) {
  if (!problem) return std::nullopt;
  return juce::String(*problem);
}

}  // namespace

std::optional<std::string> bytesNameProblem(std::string_view utf8, int maxLength) {
  const int characters = utf8Characters(utf8);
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

juce::String derivePartName(const juce::String& multiName, NamePart part) {
  const juce::String suffix = part == NamePart::Upper ? "-U" : "-L";
  if (multiName.endsWith(suffix)) return multiName;
  return multiName.substring(0, kPartNameStem) + suffix;
}

}  // namespace corvantide
