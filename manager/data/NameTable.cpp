// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/NameTable.h"

#include <algorithm>
#include <cstring>

#include "base/LittleEndian.h"

namespace corvantide {
namespace {

// The first eight bytes of every table. layOut refuses any block that does not start with them.
constexpr char kMagic[8] = {'C', 'V', 'N', 'I', 'D', 'X', '2', '\n'};
// The magic plus four u32 counts: 8 + 16 = 24 bytes.
constexpr size_t kHeaderBytes = sizeof(kMagic) + 4 * 4;
constexpr size_t kBankRowBytes = 32;
constexpr size_t kSlotRowBytes = 16;
// A name longer than its length byte can say is cut there (names have 16 bytes).
constexpr size_t kMaxNameBytes = 255;

char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

// Every count is zero, so layOut expects exactly the 24 header bytes and accepts them.
NameTable::NameTable() {
  std::vector<uint8_t> bytes(kMagic, kMagic + sizeof(kMagic));
  bytes.resize(kHeaderBytes, 0);
  hold(std::move(bytes));
}

void NameTable::hold(std::vector<uint8_t> bytes) {
  // data_ is taken from the vector after it is moved into the shared block. The pointer stays
  // valid for as long as any copy holds owner_.
  auto owned = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  data_ = owned->data();
  size_ = owned->size();
  owner_ = std::move(owned);
  // The result is not checked: both callers pass bytes that are consistent by construction.
  layOut();
}

std::optional<NameTable> NameTable::fromBytes(std::vector<uint8_t> bytes) {
  auto owned = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  const auto* data = owned->data();
  const size_t size = owned->size();
  return take(std::move(owned), data, size);
}

std::optional<NameTable> NameTable::fromFile(std::shared_ptr<const FileBytes> file) {
  if (file == nullptr) return std::nullopt;
  const auto* data = file->data();
  const size_t size = file->size();
  return take(std::move(file), data, size);
}

std::optional<NameTable> NameTable::take(std::shared_ptr<const void> owner, const uint8_t* data,
                                         size_t size) {
  NameTable table;
  table.owner_ = std::move(owner);
  table.data_ = data;
  table.size_ = size;
  // layOut checks only the magic and the total size. The loops below check each row against the
  // sections.
  if (!table.layOut()) return std::nullopt;
  // Every bank's path and slot rows, and every slot's name, inside the table.
  size_t nextRow = 0;
  for (size_t b = 0; b < table.bankCount_; ++b) {
    const uint8_t* row = table.at(table.banks_ + b * kBankRowBytes);
    // The sum is taken in 64 bits, so a large offset plus length cannot wrap past pathBytes_.
    const uint64_t pathEnd = uint64_t{ReadLe32(row + 16)} + ReadLe32(row + 20);
    // Slot rows must run on without gaps. For banks with 3 and 2 filled slots, firstSlot must be 0
    // and then 3. Both flags must be 0 or 1.
    if (pathEnd > table.pathBytes_ || ReadLe32(row + 24) != nextRow || row[30] > 1 || row[31] > 1)
      return std::nullopt;
    nextRow += ReadLe16(row + 28);
  }
  // For the example above, slotCount_ must be exactly 5, so every slot row belongs to exactly one
  // bank.
  if (nextRow != table.slotCount_) return std::nullopt;
  // Names one after the other, as the builder lays them out: a search of
  // all names at once finds a name's row by its offset.
  uint64_t nextName = 0;
  for (size_t s = 0; s < table.slotCount_; ++s) {
    const uint8_t* row = table.at(table.slots_ + s * kSlotRowBytes);
    const uint64_t name = ReadLe32(row + 8);
    // The slot number must be below 128 because print indexes print.slots with it. The ">=" leaves
    // room for the zero byte after the name. Names must not overlap: a name at 0 of length 5
    // forces the next one to start at 6 or later.
    if (row[12] >= kSlotCount || name < nextName || name + row[13] >= table.nameBytes_) return std::nullopt;
    nextName = name + row[13] + 1;
  }
  return table;
}

bool NameTable::layOut() {
  if (size_ < kHeaderBytes || std::memcmp(data_, kMagic, sizeof(kMagic)) != 0) return false;
  const uint8_t* header = data_ + sizeof(kMagic);
  bankCount_ = ReadLe32(header);
  slotCount_ = ReadLe32(header + 4);
  pathBytes_ = ReadLe32(header + 8);
  nameBytes_ = ReadLe32(header + 12);
  // The names are counted twice, once for names and once for lowered. With 1 bank, 2 slots, 10
  // path bytes and 12 name bytes: 24 + 32 + 32 + 10 + 24 = 122.
  const uint64_t expected = kHeaderBytes + uint64_t{bankCount_} * kBankRowBytes +
                            uint64_t{slotCount_} * kSlotRowBytes + pathBytes_ + uint64_t{nameBytes_} * 2;
  if (expected != size_) return false;
  banks_ = kHeaderBytes;
  slots_ = banks_ + bankCount_ * kBankRowBytes;
  paths_ = slots_ + slotCount_ * kSlotRowBytes;
  names_ = paths_ + pathBytes_;
  lowered_ = names_ + nameBytes_;
  return true;
}

IndexedBank NameTable::bank(size_t index) const {
  // `index` must be below bankCount(); the row is read without a check.
  const uint8_t* row = at(banks_ + index * kBankRowBytes);
  IndexedBank bank;
  bank.size = static_cast<int64_t>(ReadLe64(row));
  bank.modified = static_cast<int64_t>(ReadLe64(row + 8));
  bank.path = std::string_view(text(paths_ + ReadLe32(row + 16)), ReadLe32(row + 20));
  bank.firstSlot = ReadLe32(row + 24);
  bank.slotCount = ReadLe16(row + 28);
  bank.multi = row[30] != 0;
  // The flag is stored inverted, so an all-zero row reads as readable.
  bank.readable = row[31] == 0;
  return bank;
}

IndexedSlot NameTable::slot(size_t row) const {
  const uint8_t* s = at(slots_ + row * kSlotRowBytes);
  const size_t offset = ReadLe32(s + 8);
  // The names and lowered sections share offsets, so one offset gives both views.
  return {s[12], ReadLe64(s), std::string_view(text(names_ + offset), s[13]),
          std::string_view(text(lowered_ + offset), s[13])};
}

size_t NameTable::nameOffset(size_t row) const {
  return ReadLe32(at(slots_ + row * kSlotRowBytes + 8));
}

BankPrint NameTable::print(size_t index) const {
  const auto b = bank(index);
  BankPrint print;
  print.label = std::string(b.path);
  print.multi = b.multi;
  for (size_t row = b.firstSlot; row < b.firstSlot + b.slotCount; ++row) {
    const auto s = slot(row);
    // Slots without a row keep their default value in print.slots.
    print.slots[s.slot] = {true, std::string(s.name), s.sound};
  }
  return print;
}

std::vector<BankPrint> NameTable::prints() const {
  std::vector<BankPrint> all;
  all.reserve(bankCount_);
  // Unreadable banks are skipped, so a position in the result need not equal the bank index.
  for (size_t b = 0; b < bankCount_; ++b)
    if (bank(b).readable) all.push_back(print(b));
  return all;
}

void NameTableBuilder::addRow(const IndexedBank& bank) {
  uint8_t row[kBankRowBytes] = {};
  WriteLe64(row, static_cast<uint64_t>(bank.size));
  WriteLe64(row + 8, static_cast<uint64_t>(bank.modified));
  // The path offset and the first slot row are the current sizes. addRow must therefore come
  // before that bank's addSlot calls.
  WriteLe32(row + 16, static_cast<uint32_t>(paths_.size()));
  WriteLe32(row + 20, static_cast<uint32_t>(bank.path.size()));
  WriteLe32(row + 24, static_cast<uint32_t>(slotCount_));
  WriteLe16(row + 28, static_cast<uint16_t>(bank.slotCount));
  row[30] = bank.multi ? 1 : 0;
  row[31] = bank.readable ? 0 : 1;
  banks_.insert(banks_.end(), row, row + kBankRowBytes);
  paths_.append(bank.path);
  ++bankCount_;
}

void NameTableBuilder::addSlot(int slot, uint64_t sound, std::string_view name) {
  // The name is cut to 255 bytes so that its length fits in the u8 at row[13].
  name = name.substr(0, std::min(name.size(), kMaxNameBytes));
  uint8_t row[kSlotRowBytes] = {};
  WriteLe64(row, sound);
  WriteLe32(row + 8, static_cast<uint32_t>(names_.size()));
  row[12] = static_cast<uint8_t>(slot);
  row[13] = static_cast<uint8_t>(name.size());
  slots_.insert(slots_.end(), row, row + kSlotRowBytes);
  names_.append(name);
  // The zero byte is what take's "name + length < nameBytes_" check requires.
  names_.push_back('\0');
  ++slotCount_;
}

void NameTableBuilder::addBank(std::string_view path, int64_t size, int64_t modified,
                               const BankPrint& print) {
  IndexedBank bank;
  bank.path = path;
  bank.size = size;
  bank.modified = modified;
  bank.multi = print.multi;
  // The count must equal the addSlot calls below, because the row stores it first.
  for (const auto& s : print.slots) bank.slotCount += s.filled ? 1 : 0;
  addRow(bank);
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (print.slots[slot].filled) addSlot(slot, print.slots[slot].sound, print.slots[slot].name);
}

void NameTableBuilder::addUnreadable(std::string_view path, int64_t size, int64_t modified) {
  IndexedBank bank;
  bank.path = path;
  bank.size = size;
  bank.modified = modified;
  bank.readable = false;
  addRow(bank);
}

// The row and names are rewritten with this builder's offsets. addRow copies the path into paths_
// at once, so `from` is not needed afterwards.
void NameTableBuilder::copyBank(const NameTable& from, size_t index) {
  const auto bank = from.bank(index);
  addRow(bank);
  for (size_t row = bank.firstSlot; row < bank.firstSlot + bank.slotCount; ++row) {
    const auto s = from.slot(row);
    addSlot(s.slot, s.sound, s.name);
  }
}

NameTable NameTableBuilder::finish() {
  std::vector<uint8_t> out(kMagic, kMagic + sizeof(kMagic));
  // The vector is zero-filled past the magic. The size matches what layOut expects, with the names
  // counted twice.
  out.resize(kHeaderBytes + banks_.size() + slots_.size() + paths_.size() + names_.size() * 2);
  uint8_t* header = out.data() + sizeof(kMagic);
  WriteLe32(header, static_cast<uint32_t>(bankCount_));
  WriteLe32(header + 4, static_cast<uint32_t>(slotCount_));
  WriteLe32(header + 8, static_cast<uint32_t>(paths_.size()));
  WriteLe32(header + 12, static_cast<uint32_t>(names_.size()));
  uint8_t* to = out.data() + kHeaderBytes;
  to = std::copy(banks_.begin(), banks_.end(), to);
  to = std::copy(slots_.begin(), slots_.end(), to);
  to = std::copy(paths_.begin(), paths_.end(), to);
  to = std::copy(names_.begin(), names_.end(), to);
  // Zero bytes pass lowered unchanged, so the terminators sit at the same offsets in both
  // sections.
  std::transform(names_.begin(), names_.end(), to, [](char c) { return static_cast<uint8_t>(lowered(c)); });
  NameTable table;
  table.hold(std::move(out));
  *this = {};
  return table;
}

}  // namespace corvantide
