// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the simulated instrument stores in MIDI mode: patch banks, multi
// records, favourites and tuning tables. The instrument keeps two copies,
// the working memory and the flash; only a burn copies the first into the
// second, and a restart reloads the working memory from flash.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace corvantide::sim {

using Bytes = std::vector<uint8_t>;

constexpr int kSlots = 128;
constexpr int kSingleBanks = 8;
constexpr int kPatchBanks = 18;  // 0-7 single banks, 8-12 upper and 13-17 lower parts of the multis
constexpr int kMultiBanks = 5;
constexpr int kPatchRoom = 2808;
constexpr int kPartRoom = 2786;
constexpr int kMultiRoom = 128;
constexpr int kNameOffset = 5;
constexpr int kMultiNameOffset = 2;
constexpr int kNameChars = 16;
constexpr int kFavourites = 128;
constexpr int kTunings = 32;
constexpr int kTuningRoom = 1024;

// The 128 records of one bank; an empty vector is an empty slot. A bank of
// generated patches makes them when it is first read or changed, so that a
// unit whose banks are never asked for costs neither the time nor the
// memory, and copies of an untouched bank (the flash) are cheap.
class RecordBank {
 public:
  using Records = std::array<Bytes, kSlots>;
  using Maker = std::function<void(Records&)>;

  RecordBank() = default;
  explicit RecordBank(Maker make) : make_(std::move(make)) {}

  Bytes& operator[](size_t slot) { return records()[slot]; }
  const Bytes& operator[](size_t slot) const { return records()[slot]; }
  Records& records() {
    made();
    return records_;
  }
  const Records& records() const {
    made();
    return records_;
  }
  Records::iterator begin() { return records().begin(); }
  Records::iterator end() { return records().end(); }
  Records::const_iterator begin() const { return records().begin(); }
  Records::const_iterator end() const { return records().end(); }
  friend bool operator==(const RecordBank& a, const RecordBank& b) { return a.records() == b.records(); }

 private:
  // Made on the first look, even a reading one: the bank means the same
  // either way, so this is no change to it.
  void made() const {
    if (!make_) return;
    const Maker make = std::move(make_);
    make_ = nullptr;
    make(records_);
  }

  mutable Records records_;
  mutable Maker make_;
};

struct UnitMemory {
  std::array<RecordBank, kPatchBanks> patches;
  std::array<RecordBank, kMultiBanks> multis;
  std::vector<uint16_t> favourites;
  std::array<Bytes, kTunings> tunings;

  // Banks full of generated patches with readable names; the multi banks and
  // their parts only when withMultis (the Grande).
  static UnitMemory generated(bool withMultis);

  // A simple length-prefixed binary image. read returns false (and leaves
  // the memory as it was) for a missing, short or malformed file.
  bool write(const std::filesystem::path& file) const;
  bool read(const std::filesystem::path& file);
};

// The zero-terminated name at offset of a record (at most 16 characters).
std::string recordName(const Bytes& record, int offset);
// Writes the characters and one zero byte after them.
void setRecordName(Bytes& record, int offset, const uint8_t* chars, int count);

}  // namespace corvantide::sim
