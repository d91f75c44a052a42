// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The patch records as far as the manager interprets them, and the small value
// types that every bank class and the transfer engine share.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace corvantide {

inline constexpr int kSlotCount = 128;
// Room for one single patch in a slot.
inline constexpr int kPatchCapacity = 2808;
// Room for the upper or lower part of a multi in a MultiPatchRecord; the part
// banks of multi data hold no more than this, so a part always fits the record.
inline constexpr int kMultiPartCapacity = 2786;
inline constexpr int kMultiRecordCapacity = 128;

inline constexpr int kNameLength = 16;
inline constexpr int kPatchNameOffset = 5;
inline constexpr int kMultiNameOffset = 2;
inline constexpr int kField22Offset = 22;

enum class DataKind : int { SingleFile = 0, SingleUnitBank = 1, MultiFile = 2, MultiUnitBank = 3 };

inline bool isFileKind(DataKind kind) {
  return kind == DataKind::SingleFile || kind == DataKind::MultiFile;
}
inline bool isMultiKind(DataKind kind) {
  return kind == DataKind::MultiFile || kind == DataKind::MultiUnitBank;
}

struct DataInfo {
  DataKind kind = DataKind::SingleFile;
  int32_t bankIndex = -1;  // -1 for files
  std::string filePath;    // empty for unit banks
};

// One stored record with room for `Capacity` bytes.
template <int Capacity>
struct SlotRecord {
  std::array<uint8_t, Capacity> data{};
  int32_t length = 0;
  int32_t present = 0;

  // Stores the record; a null source or a length <= 0 empties the slot. The
  // caller refuses lengths above the capacity. Bytes past the length are
  // cleared so that a short record never shows the name of what stood there
  // before.
  void assign(const uint8_t* source, int count) {
    data.fill(0);
    if (source == nullptr || count <= 0) {
      length = 0;
      present = 0;
      return;
    }
    std::memcpy(data.data(), source, static_cast<size_t>(count));
    length = count;
    present = 1;
  }

  // Copies the stored bytes to `destination` (when given); the result is the length.
  int copyTo(uint8_t* destination) const {
    if (destination != nullptr) std::memcpy(destination, data.data(), static_cast<size_t>(length));
    return length;
  }
};

using PatchSlot = SlotRecord<kPatchCapacity>;
using MultiSlot = SlotRecord<kMultiRecordCapacity>;

// The exchange record of one multi slot (clipboard, files, transfer engine).
struct MultiPatchRecord {
  std::array<uint8_t, kMultiPartCapacity> upper{};
  std::array<uint8_t, kMultiPartCapacity> lower{};
  int32_t upperLength = 0;
  int32_t lowerLength = 0;
  std::array<uint8_t, kMultiRecordCapacity> multi{};
  int32_t multiLength = 0;

  // The sum of the three lengths, or 0 unless all three parts are there.
  int total() const {
    return upperLength > 0 && lowerLength > 0 && multiLength > 0 ? upperLength + lowerLength + multiLength
                                                                 : 0;
  }
};

inline bool isValidSlot(int slot) {
  return slot >= 0 && slot < kSlotCount;
}

// A name field copied as it stands: 16 bytes, zero padded.
using NameField = std::array<uint8_t, kNameLength>;

// Reads the zero-terminated name at `field` (at most 16 characters).
std::string readName(const uint8_t* field);
// Writes at most 16 characters and one terminating zero after them.
void writeName(uint8_t* field, const std::string& name);
// Writes the name as a whole 16-byte field, zero padded (longer names are cut).
void writeNameField(uint8_t* field, const std::string& name);

}  // namespace corvantide
