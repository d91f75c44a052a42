// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/midi/UnitMemory.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "base/LittleEndian.h"

namespace corvantide::sim {
namespace {

// The eight bytes a saved image begins with; read rejects any file that starts otherwise.
constexpr char kMagic[8] = {'C', 'V', 'T', 'U', 'N', 'I', 'T', '1'};

const char* const kAdjectives[] = {"Warm",   "Bright", "Dark", "Soft",  "Glass",  "Velvet",
                                   "Hollow", "Golden", "Icy",  "Dusty", "Silver", "Deep"};
const char* const kNouns[] = {"Pad",   "Brass", "Keys",  "Lead",  "Bass",  "Strings",
                              "Choir", "Pluck", "Organ", "Bells", "Sweep", "Drone"};

// Deterministic filler so that every patch differs and survives a round trip
// byte for byte.
Bytes makeRecord(int size, uint32_t seed) {
  Bytes record(static_cast<size_t>(size));
  // An xorshift generator seeded from a multiple of seed; the + 1 makes seed 0 start at 1, since
  // from 0 the shifts would give only zeros. Each byte is the low eight bits of the state.
  uint32_t x = seed * 2654435761u + 1;
  for (auto& b : record) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  return record;
}

void nameRecord(Bytes& record, int offset, const std::string& name) {
  // The name is written with a zero byte after it.
  setRecordName(record, offset, reinterpret_cast<const uint8_t*>(name.data()), static_cast<int>(name.size()));
}

std::string patchName(int bank, int slot) {
  // The adjective and noun use different mixes of slot and bank, so neighbours differ: bank 0 slot
  // 0 is "Warm Pad 1", and bank 2 slot 3 is "Deep Brass 4".
  const auto adjective = kAdjectives[(slot * 7 + bank) % std::size(kAdjectives)];
  const auto noun = kNouns[(slot + bank * 5) % std::size(kNouns)];
  std::string name = std::string(adjective) + " " + noun;
  const std::string number = std::to_string(slot + 1);
  // The slot number is added only if the whole name stays within 16 characters: a 14-character
  // "Velvet Strings" at slot 12 would need 17, so it keeps no number.
  if (name.size() + 1 + number.size() <= static_cast<size_t>(kNameChars)) name += " " + number;
  return name;
}

// Each block is written as a little-endian two-byte length, then its bytes.
struct Writer {
  std::ofstream& out;
  void u16(uint32_t v) {
    char b[2];
    corvantide::WriteLe16(b, static_cast<uint16_t>(v));
    out.write(b, 2);
  }
  void block(const Bytes& bytes) {
    u16(static_cast<uint32_t>(bytes.size()));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

struct Reader {
  const Bytes& in;
  size_t at = 0;
  bool ok = true;
  uint32_t u16() {
    // Reading past the end returns 0 and clears ok, so every later block fails too; the caller
    // checks ok once at the end.
    if (at + 2 > in.size()) {
      ok = false;
      return 0;
    }
    const uint32_t v = corvantide::ReadLe16(&in[at]);
    at += 2;
    return v;
  }
  Bytes block(size_t room) {
    const size_t size = u16();
    // A block longer than its room, or one that runs past the data, fails the whole read.
    if (!ok || size > room || at + size > in.size()) {
      ok = false;
      return {};
    }
    Bytes bytes(in.begin() + static_cast<std::ptrdiff_t>(at),
                in.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
    return bytes;
  }
};

}  // namespace

std::string recordName(const Bytes& record, int offset) {
  std::string name;
  // Stops at 16 characters, at the end of the record or at a zero byte, so an empty record gives
  // an empty name.
  for (int i = offset; i < offset + kNameChars && i < static_cast<int>(record.size()) && record[i] != 0; ++i)
    name.push_back(static_cast<char>(record[i]));
  return name;
}

void setRecordName(Bytes& record, int offset, const uint8_t* chars, int count) {
  // Writes count + 1 bytes from offset; the caller must make sure the record has room for them.
  std::copy_n(chars, count, record.begin() + offset);
  record[static_cast<size_t>(offset + count)] = 0;
}

namespace {

void makePatches(int bank, RecordBank::Records& records) {
  // Banks 0 to 7 hold full single patches; the multis' part banks hold the shorter part records.
  const int size = bank < kSingleBanks ? kPatchRoom : kPartRoom;
  for (int slot = 0; slot < kSlots; ++slot) {
    // bank * kSlots + slot gives each patch its own seed: bank 2 slot 3 gets 259. The multis and
    // tuning tables draw from 100000 and 900000 instead.
    Bytes patch = makeRecord(size, static_cast<uint32_t>(bank * kSlots + slot));
    nameRecord(patch, kNameOffset, patchName(bank, slot));
    records[static_cast<size_t>(slot)] = std::move(patch);
  }
}

void makeMultis(int m, RecordBank::Records& records) {
  for (int slot = 0; slot < kSlots; ++slot) {
    Bytes multi = makeRecord(kMultiRoom, static_cast<uint32_t>(100000 + m * kSlots + slot));
    // Multi 2, slot 5 is named "Multi 2-5".
    nameRecord(multi, kMultiNameOffset, "Multi " + std::to_string(m + 1) + "-" + std::to_string(slot + 1));
    records[static_cast<size_t>(slot)] = std::move(multi);
  }
}

}  // namespace

UnitMemory UnitMemory::generated(bool withMultis) {
  UnitMemory memory;
  const int banks = withMultis ? kPatchBanks : kSingleBanks;
  // Each bank gets a maker that captures its bank number; it runs only when the bank is first
  // used.
  for (int bank = 0; bank < banks; ++bank)
    memory.patches[static_cast<size_t>(bank)] =
        RecordBank([bank](RecordBank::Records& records) { makePatches(bank, records); });
  // Other editions keep the part and multi banks as empty banks whose slots are all empty.
  if (withMultis)
    for (int m = 0; m < kMultiBanks; ++m)
      memory.multis[static_cast<size_t>(m)] =
          RecordBank([m](RecordBank::Records& records) { makeMultis(m, records); });
  // Sixteen favourites: 0, 9, 18, up to 135.
  for (int i = 0; i < 16; ++i) memory.favourites.push_back(static_cast<uint16_t>(i * 9));
  // Only the first four tuning tables are filled; the other 28 stay empty.
  for (int t = 0; t < 4; ++t) memory.tunings[t] = makeRecord(kTuningRoom, static_cast<uint32_t>(900000 + t));
  return memory;
}

bool UnitMemory::write(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // The layout is the magic, 18 * 128 patch blocks, 5 * 128 multi blocks, the favourite count and
  // its values, then the 32 tuning tables.
  out.write(kMagic, sizeof(kMagic));
  Writer w{out};
  for (const auto& bank : patches)
    for (const auto& patch : bank) w.block(patch);
  for (const auto& bank : multis)
    for (const auto& multi : bank) w.block(multi);
  w.u16(static_cast<uint32_t>(favourites.size()));
  for (uint16_t f : favourites) w.u16(f);
  for (const auto& table : tunings) w.block(table);
  // The stream's state reports a failure of any write above.
  return static_cast<bool>(out);
}

bool UnitMemory::read(const std::filesystem::path& file) {
  // Read in one piece: byte by byte takes seconds in the sanitizer builds.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  // Opening at the end lets tellg give the file's size; a file that cannot be opened gives -1.
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) return false;
  Bytes data(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) return false;
  if (data.size() < sizeof(kMagic) || !std::equal(std::begin(kMagic), std::end(kMagic), data.begin()))
    return false;
  // Everything is read into a fresh memory, and *this changes only after every check has passed.
  Reader r{data, sizeof(kMagic)};
  UnitMemory loaded;
  for (auto& bank : loaded.patches)
    for (auto& patch : bank) patch = r.block(kPatchRoom);
  for (auto& bank : loaded.multis)
    for (auto& multi : bank) multi = r.block(kMultiRoom);
  const uint32_t count = r.u16();
  // More than 128 favourites is refused.
  if (count > kFavourites) return false;
  for (uint32_t i = 0; i < count; ++i) loaded.favourites.push_back(static_cast<uint16_t>(r.u16()));
  for (auto& table : loaded.tunings) table = r.block(kTuningRoom);
  // The image must end exactly where its last block ends; trailing bytes are refused.
  if (!r.ok || r.at != data.size()) return false;
  *this = std::move(loaded);
  return true;
}

}  // namespace corvantide::sim
