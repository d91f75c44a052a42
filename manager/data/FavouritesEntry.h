// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit's favourites (at most 128 16-bit patch identifiers) as the archive
// entry "corvantide.corvafav".

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace corvantide {

inline constexpr const char* kFavouritesEntryName = "corvantide.corvafav";
inline constexpr int kMaxFavourites = 128;

// Adds the entry; an empty list adds nothing.
void addFavouritesEntry(juce::ZipFile::Builder& archive, const std::vector<uint16_t>& favourites);

// Reads the entry into `favourites` (at most 128). A missing entry or a
// document that does not parse leaves the list empty and gives false.
bool readFavouritesEntry(juce::ZipFile& archive, std::vector<uint16_t>& favourites);

// The same reader on a document's bytes (the fuzz target uses it).
bool parseFavourites(const void* data, size_t size, std::vector<uint16_t>& favourites);

}  // namespace corvantide
