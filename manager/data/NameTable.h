// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names and sound fingerprints of many bank files as one block of bytes,
// the same in memory as in the name index's file: taken as the file is
// (mapped, RegularFile.h) and searched where it lies, without an object per
// bank or per slot. Copies share the block, which nothing changes.
//
// Layout (numbers little-endian):
//   header   "CVNIDX2\n", bank count, slot count, path bytes, name bytes (u32 each)
//   banks    per bank 32 bytes: size (i64), modification time (i64), path
//            offset and length (u32 each), first slot row (u32), filled
//            slots (u16), multi (u8), unreadable (u8: a file that is no
//            bank, kept so that it is not read again until it changes)
//   slots    per filled slot 16 bytes: sound (u64), name offset (u32), slot
//            number (u8), name length (u8), 0 (u16)
//   paths    the banks' paths, one after the other
//   names    the slots' names, each followed by a zero byte
//   lowered  the same names with ASCII letters lower-cased, at the same offsets
// A bank's slot rows follow those of the bank before it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/RegularFile.h"
#include "manager/data/BankPrint.h"

namespace corvantide {

struct IndexedBank {
  std::string_view path;
  int64_t size = 0;
  int64_t modified = 0;  // the file's modification time (ns since 1970; the file system's ticks on Windows)
  bool multi = false;
  bool readable = true;
  size_t firstSlot = 0;  // its filled slots are the rows firstSlot .. firstSlot + slotCount - 1
  size_t slotCount = 0;
};

struct IndexedSlot {
  int slot = 0;
  uint64_t sound = 0;
  std::string_view name;
  std::string_view lowered;
};

class NameTable {
 public:
  NameTable();  // no banks

  // nullopt unless `bytes` hold a whole table whose every offset lies inside it.
  static std::optional<NameTable> fromBytes(std::vector<uint8_t> bytes);
  static std::optional<NameTable> fromFile(std::shared_ptr<const FileBytes> file);
  std::span<const uint8_t> bytes() const { return {data_, size_}; }

  size_t bankCount() const { return bankCount_; }
  size_t slotCount() const { return slotCount_; }
  IndexedBank bank(size_t index) const;
  IndexedSlot slot(size_t row) const;
  // Every lower-cased name, each ended by a zero byte, row after row; and
  // where a row's name starts in it.
  std::string_view loweredNames() const { return {text(lowered_), nameBytes_}; }
  size_t nameOffset(size_t row) const;

  // A bank as find, duplicates and compare take it (label: its path); the
  // readable banks only.
  BankPrint print(size_t index) const;
  std::vector<BankPrint> prints() const;

 private:
  friend class NameTableBuilder;
  static std::optional<NameTable> take(std::shared_ptr<const void> owner, const uint8_t* data, size_t size);
  void hold(std::vector<uint8_t> bytes);
  bool layOut();

  std::shared_ptr<const void> owner_;  // what keeps the bytes
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t bankCount_ = 0;
  size_t slotCount_ = 0;
  size_t pathBytes_ = 0;
  size_t nameBytes_ = 0;
  // Where the sections start in the bytes.
  size_t banks_ = 0;
  size_t slots_ = 0;
  size_t paths_ = 0;
  size_t names_ = 0;
  size_t lowered_ = 0;
  const uint8_t* at(size_t offset) const { return data_ + offset; }
  const char* text(size_t offset) const { return reinterpret_cast<const char*>(data_) + offset; }
};

// Builds a table bank by bank.
class NameTableBuilder {
 public:
  void addBank(std::string_view path, int64_t size, int64_t modified, const BankPrint& print);
  void addUnreadable(std::string_view path, int64_t size, int64_t modified);
  // Bank `index` of `from` as it is there.
  void copyBank(const NameTable& from, size_t index);
  NameTable finish();

 private:
  void addRow(const IndexedBank& bank);
  void addSlot(int slot, uint64_t sound, std::string_view name);

  std::vector<uint8_t> banks_;
  std::vector<uint8_t> slots_;
  std::string paths_;
  std::string names_;
  size_t bankCount_ = 0;
  size_t slotCount_ = 0;
};

}  // namespace corvantide
