#include "manager/data/FavouritesEntry.h"

#include <optional>

#include "manager/data/BankArchive.h"

namespace corvantide {
namespace {

// A list of 128 favourites is about 4 KB; anything far larger is not one.
constexpr size_t kMaxDocumentBytes = 16 * 1024;
// The XML parser recurses per nesting level; a genuine list has two levels
// and 129 elements, so more than this many element starts is refused up front.
constexpr int kMaxElementStarts = 1024;

int countElementStarts(const juce::String& text) {
  int count = 0;
  for (auto p = text.getCharPointer(); !p.isEmpty(); ++p) {
    if (*p != '<') continue;
    const auto next = *(p + 1);
    if (next != '/' && next != '?' && next != '!') ++count;
  }
  return count;
}

std::optional<uint16_t> parseIdentifier(juce::String text) {
  text = text.trim();
  if (text.startsWithIgnoreCase("0x")) text = text.substring(2);
  if (text.isEmpty() || !text.containsOnly("0123456789abcdefABCDEF")) return std::nullopt;
  return static_cast<uint16_t>(text.getHexValue32());
}

}  // namespace

void addFavouritesEntry(juce::ZipFile::Builder& archive, const std::vector<uint16_t>& favourites) {
  if (favourites.empty()) return;
  juce::XmlElement list("list");
  for (uint16_t id : favourites)
    list.createNewChildElement("patch")->setAttribute("id", "0x" + juce::String::toHexString(id).paddedLeft('0', 4));
  const auto text = list.toString();
  addArchiveEntry(archive, kFavouritesEntryName, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool parseFavourites(const void* data, size_t size, std::vector<uint16_t>& favourites) {
  favourites.clear();
  if (size > kMaxDocumentBytes) return false;
  const auto text = juce::String::fromUTF8(static_cast<const char*>(data), static_cast<int>(size));
  if (countElementStarts(text) > kMaxElementStarts) return false;
  const auto root = juce::XmlDocument::parse(text);
  if (root == nullptr) return false;
  for (auto* child : root->getChildIterator()) {
    if (static_cast<int>(favourites.size()) >= kMaxFavourites) break;
    if (const auto id = parseIdentifier(child->getStringAttribute("id"))) favourites.push_back(*id);
  }
  return true;
}

bool readFavouritesEntry(juce::ZipFile& archive, std::vector<uint16_t>& favourites) {
  favourites.clear();
  const int index = archive.getIndexOfFileName(kFavouritesEntryName);
  std::vector<uint8_t> content;
  if (index < 0 || !readEntryLimited(archive, index, kMaxDocumentBytes, content)) return false;
  return parseFavourites(content.data(), content.size(), favourites);
}

}  // namespace corvantide
