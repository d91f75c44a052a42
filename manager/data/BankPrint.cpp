// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/BankPrint.h"

#include "manager/data/CorvaDat.h"
#include "manager/data/MultiCorvaDat.h"

namespace corvantide {
namespace {

// The FNV-1a 64-bit offset basis and prime; `mix` applies one FNV-1a step with them.
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// XOR the byte in first and multiply second; reversing the two steps gives a different hash for
// the same bytes.
uint64_t mix(uint64_t hash, uint8_t byte) {
  return (hash ^ byte) * kFnvPrime;
}

}  // namespace

// Hashes every byte before `nameOffset` and from `nameOffset + kNameLength` on, so two records
// that differ only in their names print alike. `seed` lets one print continue another; for
// example, with `nameOffset` 4, bytes 0–3 are hashed and hashing resumes at `4 + kNameLength`.
uint64_t soundPrint(const uint8_t* data, int length, int nameOffset, uint64_t seed) {
  uint64_t hash = kFnvOffset ^ seed;
  for (int i = 0; i < length; ++i)
    if (i < nameOffset || i >= nameOffset + kNameLength) hash = mix(hash, data[i]);
  // The length counts too: a record cut short is another sound.
  for (int shift = 0; shift < 32; shift += 8) hash = mix(hash, static_cast<uint8_t>(length >> shift));
  // A sound of 0 means "not known" in `SlotPrint`, so a hash that happens to come out as 0 is
  // reported as 1.
  return hash == 0 ? 1 : hash;
}

BankPrint printOf(const CorvaDat& bank, std::string label) {
  BankPrint print;
  print.label = std::move(label);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // Empty slots keep the default `SlotPrint`: not filled, empty name, sound 0.
    if (!bank.isPresent(slot)) continue;
    const auto& record = bank.slotAt(slot);
    print.slots[slot] = {true, bank.getName(slot),
                         soundPrint(record.data.data(), record.length, kPatchNameOffset)};
  }
  return print;
}

BankPrint printOf(const MultiCorvaDat& bank, std::string label) {
  BankPrint print;
  print.label = std::move(label);
  print.multi = true;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (!bank.isRecordPresent(slot)) continue;
    const auto& record = bank.slotAt(slot);
    // The multi record is hashed first, then each present part's record with the running hash as
    // its seed. The upper part therefore always counts before the lower one, and an absent part
    // adds nothing.
    uint64_t sound = soundPrint(record.data.data(), record.length, kMultiNameOffset);
    for (const auto* part : {&bank.upperBank(), &bank.lowerBank()}) {
      if (!part->isPresent(slot)) continue;
      const auto& data = part->slotAt(slot);
      sound = soundPrint(data.data.data(), data.length, kPatchNameOffset, sound);
    }
    print.slots[slot] = {true, bank.getName(slot), sound};
  }
  return print;
}

}  // namespace corvantide
