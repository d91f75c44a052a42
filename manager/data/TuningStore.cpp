// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/TuningStore.h"

#include <algorithm>

namespace corvantide {

namespace {
bool validIndex(int index) {
  return index >= 0 && index < TuningStore::kTables;
}
}  // namespace

bool TuningStore::store(int index, const uint8_t* data, int length) {
  // A length of 0 is accepted with null data; std::copy then copies nothing.
  if (!validIndex(index) || length < 0 || length > kRoom || (length > 0 && data == nullptr)) return false;
  auto& table = tables_[static_cast<size_t>(index)];
  // Clearing first means no bytes of a longer earlier table remain past the new length.
  table.bytes.fill(0);
  std::copy(data, data + length, table.bytes.begin());
  table.length = length;
  return true;
}

int TuningStore::length(int index) const {
  return validIndex(index) ? tables_[static_cast<size_t>(index)].length : 0;
}

// The pointer is to the full 1024-byte table, whatever its stored length.
const uint8_t* TuningStore::data(int index) const {
  return validIndex(index) ? tables_[static_cast<size_t>(index)].bytes.data() : nullptr;
}

}  // namespace corvantide
