// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/SlotSearch.h"

#include <algorithm>
#include <map>
#include <set>

#include "manager/data/NamePattern.h"
#include "manager/data/NameTable.h"

namespace corvantide {
namespace {

// Only ASCII A–Z are lowered; every other byte, including UTF-8 sequences, stays as it is.
std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

}  // namespace

// Results come bank by bank in the given order, slots ascending, empty slots skipped.
std::vector<SlotRef> findByName(const std::vector<const BankPrint*>& banks, const std::string& text) {
  const NamePattern pattern(text);
  std::vector<SlotRef> found;
  for (const auto* bank : banks)
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const auto& s = bank->slots[slot];
      if (s.filled && pattern.matches(s.name)) found.push_back({bank->label, slot, s.name});
    }
  return found;
}

std::vector<SlotRef> findByName(const NameTable& banks, const std::string& text) {
  const NamePattern pattern(text);
  std::vector<SlotRef> found;
  const auto& needle = pattern.needle();
  // An empty needle, or one holding a NUL byte, takes a row-by-row scan over every bank instead of
  // the search through the joined lowered names.
  if (needle.empty() || needle.find('\0') != std::string::npos) {
    for (size_t b = 0; b < banks.bankCount(); ++b) {
      const auto bank = banks.bank(b);
      for (size_t row = bank.firstSlot; row < bank.firstSlot + bank.slotCount; ++row)
        if (const auto s = banks.slot(row); pattern.matchesLowered(s.lowered))
          found.push_back({std::string(bank.path), s.slot, std::string(s.name)});
    }
    return found;
  }
  // Every name that matches holds the needle: one search through all the
  // names, and only the names it lands in are looked at.
  const auto names = banks.loweredNames();
  // Hits come in ascending position, so the binary search starts at the last row found and the
  // bank cursor only moves forward.
  size_t row = 0, b = 0;
  IndexedBank bank = banks.bankCount() > 0 ? banks.bank(0) : IndexedBank();
  for (size_t at = names.find(needle); at != std::string_view::npos;) {
    // The last row whose name starts at or before `at`.
    size_t low = row, high = banks.slotCount();
    // Keeps nameOffset(low) <= at < nameOffset(high), with slotCount as the end. Offsets 0, 6, 11
    // and at = 8 give row 1.
    while (high - low > 1) {
      const size_t middle = low + (high - low) / 2;
      (banks.nameOffset(middle) <= at ? low : high) = middle;
    }
    // Rows of one bank are contiguous and in bank order, so skipping forward finds the bank that
    // holds the row.
    row = low;
    while (row >= bank.firstSlot + bank.slotCount) bank = banks.bank(++b);
    const auto s = banks.slot(row);
    // A hit of the needle alone does not decide a match, so the whole name is checked. The next
    // search starts past this name's end and its following byte, so each name is reported at most
    // once.
    if (pattern.matchesLowered(s.lowered))
      found.push_back({std::string(bank.path), s.slot, std::string(s.name)});
    // On past this name (and past `at`, which a damaged table may leave between names).
    at = names.find(needle, std::max(at + 1, banks.nameOffset(row) + s.lowered.size() + 1));
  }
  return found;
}

DuplicateGroups findDuplicates(const std::vector<const BankPrint*>& banks) {
  // The multi flag is part of both keys, so singles and multis never share a group.
  std::map<std::pair<bool, uint64_t>, std::vector<SlotRef>> bySound;
  std::map<std::pair<bool, std::string>, std::vector<std::pair<uint64_t, SlotRef>>> byName;
  for (const auto* bank : banks)
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const auto& s = bank->slots[slot];
      if (!s.filled || s.sound == 0) continue;
      SlotRef ref{bank->label, slot, s.name};
      bySound[{bank->multi, s.sound}].push_back(ref);
      // The sound is kept beside each ref so that the name groups can count distinct sounds.
      byName[{bank->multi, lowerCase(s.name)}].push_back({s.sound, std::move(ref)});
    }
  DuplicateGroups groups;
  // Groups come in map order: singles before multis, then by sound value.
  for (auto& [key, refs] : bySound)
    if (refs.size() > 1) groups.sameSound.push_back(std::move(refs));
  for (auto& [key, refs] : byName) {
    std::set<uint64_t> sounds;
    for (const auto& [sound, ref] : refs) sounds.insert(sound);
    // Names whose slots all hold one sound are left out. Three "Pad" slots with sounds 7, 7 and 9
    // form one group of all three.
    if (sounds.size() < 2) continue;
    std::vector<SlotRef> group;
    for (auto& [sound, ref] : refs) group.push_back(std::move(ref));
    groups.sameName.push_back(std::move(group));
  }
  return groups;
}

std::vector<SlotRef> otherCopies(const std::vector<const BankPrint*>& banks, const std::string& location,
                                 int slot) {
  // There is no break, so the last bank with that label becomes home.
  const BankPrint* home = nullptr;
  for (const auto* bank : banks)
    if (bank->label == location) home = bank;
  if (home == nullptr || !isValidSlot(slot) || home->slots[slot].sound == 0) return {};
  const auto sound = home->slots[slot].sound;
  std::vector<SlotRef> copies;
  // Other slots of the home bank count too; only the home slot itself is excluded.
  for (const auto* bank : banks)
    for (int s = 0; s < kSlotCount; ++s)
      if (bank->multi == home->multi && bank->slots[s].sound == sound && !(bank == home && s == slot))
        copies.push_back({bank->label, s, bank->slots[s].name});
  return copies;
}

std::vector<SlotRef> otherCopies(const NameTable& banks, const std::string& location, int slot) {
  // `home` equal to bankCount means "not found". The loop stops at the first bank whose path
  // matches, and `sound` stays 0 when no row holds that slot.
  size_t home = banks.bankCount();
  uint64_t sound = 0;
  for (size_t b = 0; b < banks.bankCount() && home == banks.bankCount(); ++b) {
    const auto bank = banks.bank(b);
    if (bank.path != location) continue;
    home = b;
    for (size_t row = bank.firstSlot; row < bank.firstSlot + bank.slotCount; ++row)
      if (banks.slot(row).slot == slot) sound = banks.slot(row).sound;
  }
  // This also covers a location that was not found, so bank(home) is only reached with a real
  // index.
  if (sound == 0) return {};
  const bool multi = banks.bank(home).multi;
  std::vector<SlotRef> copies;
  for (size_t b = 0; b < banks.bankCount(); ++b) {
    const auto bank = banks.bank(b);
    if (bank.multi != multi) continue;
    for (size_t row = bank.firstSlot; row < bank.firstSlot + bank.slotCount; ++row)
      if (const auto s = banks.slot(row); s.sound == sound && !(b == home && s.slot == slot))
        copies.push_back({std::string(bank.path), s.slot, std::string(s.name)});
  }
  return copies;
}

const char* slotChangeName(SlotChange change) {
  switch (change) {
    case SlotChange::Added:
      return "added";
    case SlotChange::Removed:
      return "removed";
    case SlotChange::Renamed:
      return "renamed";
    case SlotChange::Changed:
      return "changed";
  }
  // Reached only for a value outside the four enumerators.
  return "changed";
}

std::vector<SlotDifference> compareBanks(const BankPrint& before, const BankPrint& after,
                                         const std::string& bank) {
  std::vector<SlotDifference> differences;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const auto& a = before.slots[slot];
    const auto& b = after.slots[slot];
    if (!a.filled && !b.filled) continue;
    SlotChange change;
    // "Changed" needs both sounds known and different. Sounds 0 and 5 with equal names give no
    // difference at all.
    if (!a.filled)
      change = SlotChange::Added;
    else if (!b.filled)
      change = SlotChange::Removed;
    else if (a.sound != 0 && b.sound != 0 && a.sound != b.sound)
      change = SlotChange::Changed;
    else if (a.name != b.name)
      change = SlotChange::Renamed;
    else
      continue;
    differences.push_back({bank, slot, change, a.filled ? a.name : "", b.filled ? b.name : ""});
  }
  return differences;
}

}  // namespace corvantide
