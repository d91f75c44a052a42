// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PathForDisplay.h"

#include <vector>

namespace corvantide {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The length of the well-formed UTF-8 sequence at the start of bytes, or 0.
size_t SequenceLength(std::string_view bytes) {
  const auto byte = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  // The second byte's range rules out overlong forms, surrogates and code
  // points above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// The characters of valid UTF-8 text.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  while (!text.empty()) {
    const size_t length = SequenceLength(text);
    characters.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return characters;
}

std::string Joined(const std::vector<std::string_view>& characters, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to; ++i) text += characters[i];
  return text;
}

}  // namespace

std::string DisplayText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const size_t length = SequenceLength(bytes);
    if (length == 0) {
      text += kReplacement;
      bytes.remove_prefix(1);
    } else {
      text += bytes.substr(0, length);
      bytes.remove_prefix(length);
    }
  }
  return text;
}

std::string ShortenedPath(std::string_view path, size_t maxCharacters) {
  const std::string text = DisplayText(path);
  const std::vector<std::string_view> characters = Characters(text);
  if (characters.size() <= maxCharacters) return text;
  size_t nameStart = characters.size();
  while (nameStart > 0 && characters[nameStart - 1] != "/" && characters[nameStart - 1] != "\\") --nameStart;
  // The separator before the name stays with it: "/home/us…/name.dat".
  const size_t tailStart = nameStart > 0 ? nameStart - 1 : 0;
  const size_t tail = characters.size() - tailStart;
  // Room for the start of the folders: what the name and the ellipsis leave.
  const size_t head = maxCharacters > tail + 1 ? maxCharacters - tail - 1 : 0;
  if (head == 0) return std::string(kEllipsis) + Joined(characters, tailStart, characters.size());
  // The folders keep their start and lose their middle, down to the name.
  const size_t headFolders = (head + 1) / 2;
  const size_t tailFolders = head - headFolders;
  return Joined(characters, 0, headFolders) + std::string(kEllipsis) +
         Joined(characters, tailStart - tailFolders, characters.size());
}

}  // namespace corvantide
