// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/FavouritesEntry.h"

#include <optional>
#include <string_view>

#include "manager/data/BankArchive.h"
#include "manager/data/XmlListReader.h"

namespace corvantide {
namespace {

// A list of 128 favourites is about 4 KB; anything far larger is not one.
constexpr size_t kMaxDocumentBytes = 16 * 1024;

// Hexadecimal, with or without "0x"; kept to 16 bits.
std::optional<uint16_t> parseIdentifier(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  if (text.empty()) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    const int digit = juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(c));
    if (digit < 0) return std::nullopt;
    value = (value << 4 | static_cast<uint32_t>(digit)) & 0xFFFF;
  }
  return static_cast<uint16_t>(value);
}

}  // namespace

void addFavouritesEntry(juce::ZipFile::Builder& archive, const std::vector<uint16_t>& favourites) {
  if (favourites.empty()) return;
  juce::XmlElement list("list");
  for (uint16_t id : favourites)
    list.createNewChildElement("patch")->setAttribute(
        "id", "0x" + juce::String::toHexString(id).paddedLeft('0', 4));
  const auto text = list.toString();
  addArchiveEntry(archive, kFavouritesEntryName, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool parseFavourites(const void* data, size_t size, std::vector<uint16_t>& favourites) {
  favourites.clear();
  if (size > kMaxDocumentBytes) return false;
  // The entry comes from outside: it is read by a reader that cannot be led
  // past the text or into deep recursion.
  const auto children = readRootChildren(std::string_view(static_cast<const char*>(data), size));
  if (!children) return false;
  for (const auto& child : *children) {
    if (static_cast<int>(favourites.size()) >= kMaxFavourites) break;
    const auto id = child.attribute("id");
    if (!id) continue;
    if (const auto value = parseIdentifier(*id)) favourites.push_back(*value);
  }
  return true;
}

bool readFavouritesEntry(juce::ZipFile& archive, std::vector<uint16_t>& favourites) {
  favourites.clear();
  const int index = archive.getIndexOfFileName(kFavouritesEntryName);
  std::vector<uint8_t> content;
  if (index < 0 || readEntryLimited(archive, index, kMaxDocumentBytes, content) != EntryRead::Whole)
    return false;
  return parseFavourites(content.data(), content.size(), favourites);
}

}  // namespace corvantide
