// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/ByteText.h"

namespace corvantide {

// Walks the bytes one sequence at a time. The lead byte decides how many continuation bytes
// follow. Leads 0xC0, 0xC1 and 0xF5 and above are not accepted, and neither are lone continuation
// bytes.
int utf8Length(std::string_view bytes) {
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
    // `>=` because the last continuation byte is at `i + extra`. Example: two bytes with a
    // three-byte lead at 0 give 0 + 2 >= 2, so -1.
    if (extra < 0 || i + static_cast<size_t>(extra) >= bytes.size()) return -1;
    // Keeps the lead's payload bits: 0x1F for two-byte, 0x0F for three-byte and 0x07 for four-byte
    // sequences.
    uint32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(bytes[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return -1;
      value = (value << 6) | (next & 0x3F);
    }
    const uint32_t lowest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (below the least value for that length), values past U+10FFFF and
    // surrogates.
    if (value < lowest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    i += static_cast<size_t>(extra) + 1;
  }
  return characters;
}

juce::String textOfBytes(std::string_view bytes) {
  // Only bytes that pass `utf8Length` reach `fromUTF8`.
  if (utf8Length(bytes) >= 0) return juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()));
  juce::String text;
  for (char c : bytes) text += static_cast<juce::juce_wchar>(static_cast<uint8_t>(c));
  return text;
}

}  // namespace corvantide
