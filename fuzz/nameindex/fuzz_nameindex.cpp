// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the name index's reader; a table it takes is
// searched, printed and built again bank by bank.

#include <cstddef>
#include <cstdint>

#include "manager/data/NameTable.h"
#include "manager/data/SlotSearch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvantide;
  auto table = NameTable::fromBytes(std::vector<uint8_t>(data, data + size));
  if (!table) return 0;
  findByName(*table, "a*b?");
  findByName(*table, "pad");
  if (table->bankCount() > 0) otherCopies(*table, std::string(table->bank(0).path), 0);
  table->prints();
  NameTableBuilder again;
  for (size_t b = 0; b < table->bankCount(); ++b) again.copyBank(*table, b);
  const auto built = again.finish();
  const auto copy = NameTable::fromBytes({built.bytes().begin(), built.bytes().end()});
  if (!copy || copy->bankCount() != table->bankCount() || copy->slotCount() != table->slotCount())
    __builtin_trap();
  return 0;
}
