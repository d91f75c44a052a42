// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the bank-file readers (single and multi) and the
// favourites reader, then writes back what was read.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "manager/data/BankArchive.h"
#include "manager/data/CorvaDat.h"
#include "manager/data/FavouritesEntry.h"
#include "manager/data/MultiCorvaDat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvantide;
  // Banks are large; keep one of each for the whole run, as the program does.
  static auto* single = new CorvaDat();
  static auto* multi = new MultiCorvaDat();

  single->clear();
  readSingleBankBytes(*single, data, size);
  multi->clear();
  readMultiBankBytes(*multi, data, size);

  std::vector<uint16_t> favourites;
  {
    juce::MemoryInputStream stream(data, size, false);
    juce::ZipFile archive(stream);
    readFavouritesEntry(archive, favourites);
  }
  parseFavourites(data, size, favourites);

  if (single->countPresent() > 0 || multi->countFilled() > 0 || !favourites.empty()) {
    juce::ZipFile::Builder archive;
    addSingleBankEntries(archive, *single);
    addMultiBankEntries(archive, *multi);
    addFavouritesEntry(archive, favourites);
    serialiseArchive(archive);
  }
  return 0;
}
