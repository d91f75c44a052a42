// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit's micro-tuning tables: 32 tables of at most 1024 bytes each, kept
// with their lengths. A table keeps its length until it is overwritten.
#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace corvantide {

class TuningStore {
 public:
  static constexpr int kTables = 32;
  static constexpr int kRoom = 1024;

  // False (nothing stored) for an index outside 0..31 or data longer than a
  // table; a length of 0 empties the table.
  bool store(int index, const uint8_t* data, int length);
  int length(int index) const;
  // Null for an index outside 0..31.
  const uint8_t* data(int index) const;

 private:
  struct Table {
    std::array<uint8_t, kRoom> bytes{};
    int32_t length = 0;
  };
  std::array<Table, kTables> tables_{};
  // Requests that fill it reach it only while it exists.
  JUCE_DECLARE_WEAK_REFERENCEABLE(TuningStore)
};

}  // namespace corvantide
