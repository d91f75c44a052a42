// SPDX-License-Identifier: GPL-3.0-or-later
// The unit's answer to each request, from and into its memory.
#include <algorithm>

#include "base/LittleEndian.h"
#include "manager/wire/CommandCodes.h"
#include "sim/midi/MidiUnit.h"

namespace corvantide::sim {
namespace {

// Each name in a patch list answer takes 18 bytes, padded with zeros.
constexpr int kNameEntry = 18;

bool ascendingSlots(const uint8_t* slots, int count) {
  // Slots must lie in the bank and rise strictly, so a list has no repeats: {3, 5, 9} passes, {5,
  // 5} and {9, 3} fail. An empty list passes, so callers check the count themselves.
  for (int i = 0; i < count; ++i)
    if (slots[i] >= kSlots || (i > 0 && slots[i] <= slots[i - 1])) return false;
  return true;
}

void putName(Bytes& out, const std::string& name) {
  // recordName gives at most 16 characters, so the name always fits with zero padding after it.
  Bytes entry(kNameEntry, 0);
  std::copy(name.begin(), name.end(), entry.begin());
  out.insert(out.end(), entry.begin(), entry.end());
}

}  // namespace

std::vector<Bytes*> MidiUnit::slotRecords(int bank, int slot) {
  // A multi slot, bank 0x80 | m, means three records at the same slot: the multi record, its upper
  // part in bank 8 + m and its lower part in bank 13 + m. For 0x81 slot 4 these are multis[1][4],
  // patches[9][4] and patches[14][4].
  if ((bank & 0x80) != 0) {
    const int m = bank & 0x7F;
    return {&memory_.multis[m][slot], &memory_.patches[8 + m][slot], &memory_.patches[13 + m][slot]};
  }
  return {&memory_.patches[bank][slot]};
}

void MidiUnit::copySlots(int bank, const std::vector<int>& from, int destBank, int to) {
  // All sources are copied out before any slot is written, so a copy within one bank whose source
  // and destination ranges overlap still reads the original records.
  std::vector<std::vector<Bytes>> taken;
  for (int slot : from) {
    std::vector<Bytes> records;
    for (Bytes* r : slotRecords(bank, slot)) records.push_back(*r);
    taken.push_back(std::move(records));
  }
  // Copies that would run past the last slot are left out: four slots copied to 126 write only 126
  // and 127.
  for (size_t i = 0; i < taken.size() && to + static_cast<int>(i) < kSlots; ++i) {
    auto dest = slotRecords(destBank, to + static_cast<int>(i));
    // answer lets a copy through only when both banks are patch banks or both are multi-name
    // banks, so source and destination have the same number of records.
    for (size_t k = 0; k < dest.size(); ++k) *dest[k] = taken[i][k];
  }
}

// The selected slots leave their places and go back as one block, in their
// order, in front of the slot that stood at the target position.
void MidiUnit::moveBlock(int bank, const std::vector<int>& selected, int target) {
  // order[i] becomes the old slot that ends up in slot i; before counts the unselected slots in
  // front of the target.
  std::vector<int> order;
  int before = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (std::find(selected.begin(), selected.end(), slot) != selected.end()) continue;
    order.push_back(slot);
    if (slot < target) ++before;
  }
  // Selecting {1, 2} with target 5 keeps 0, 3, 4, then puts 1, 2, then 5, 6 and so on: the
  // selected slots land at 3 and 4.
  order.insert(order.begin() + before, selected.begin(), selected.end());
  // Every slot is read before any is written, because the writes overwrite slots still to be read.
  std::vector<std::vector<Bytes>> old(kSlots);
  for (int slot = 0; slot < kSlots; ++slot)
    for (Bytes* r : slotRecords(bank, slot)) old[slot].push_back(*r);
  for (int slot = 0; slot < kSlots; ++slot) {
    auto dest = slotRecords(bank, slot);
    for (size_t k = 0; k < dest.size(); ++k) *dest[k] = old[order[slot]][k];
  }
}

void MidiUnit::swapBlock(int bank, const std::vector<int>& selected, int target) {
  // The i-th selected slot trades places with target + i: selecting {2, 7} with target 10 swaps 2
  // with 10 and 7 with 11.
  for (size_t i = 0; i < selected.size(); ++i) {
    auto a = slotRecords(bank, selected[i]);
    auto b = slotRecords(bank, target + static_cast<int>(i));
    for (size_t k = 0; k < a.size(); ++k) std::swap(*a[k], *b[k]);
  }
}

bool MidiUnit::answer(int code, const uint8_t* args, int length) {
  // Arguments past the end read as -1, so bank and slot are -1 when the request is too short to
  // carry them.
  const auto arg = [&](int i) { return i < length ? static_cast<int>(args[i]) : -1; };
  // The answer code is the request code plus one, low byte then zero; handleRequest relies on this
  // to tell answers from requests by their odd codes.
  answer_.assign({static_cast<uint8_t>(code + 1), 0});
  // Copies the leading argument bytes, the bank and slot, into the answer so the host can match it
  // to its request. It returns true so a case can end with it.
  const auto echo = [&](int count) {
    answer_.insert(answer_.end(), args, args + count);
    return true;
  };
  const int bank = arg(0);
  const int slot = arg(1);
  switch (code) {
    case REQ_GET_BANK_LIST: {
      const std::string text = bankList();
      answer_.insert(answer_.end(), text.begin(), text.end());
      // The text is sent with a closing zero byte.
      answer_.push_back(0);
      return true;
    }
    case REQ_GET_PATCH_LIST: {
      if (length != 1) return false;
      // The answer is the bank byte followed by 128 names of 18 bytes each.
      answer_.push_back(static_cast<uint8_t>(bank));
      if (isPatchBank(bank)) {
        for (const Bytes& patch : memory_.patches[bank]) putName(answer_, recordName(patch, kNameOffset));
      } else if (isMultiNameBank(bank)) {
        for (const Bytes& multi : memory_.multis[bank & 0x7F])
          putName(answer_, recordName(multi, kMultiNameOffset));
      } else {
        return false;
      }
      return true;
    }
    case REQ_GET_PATCH_CONTENT: {
      if (length != 2 || !isPatchBank(bank) || slot >= kSlots) return false;
      const Bytes& patch = memory_.patches[bank][slot];
      // The answer carries bank and slot, then the whole record.
      echo(2);
      answer_.insert(answer_.end(), patch.begin(), patch.end());
      return true;
    }
    case REQ_DOWNLOAD_PATCH: {
      const int size = length - 2;
      // The record is replaced by exactly the bytes sent, which may be empty; anything beyond
      // kPatchRoom is refused.
      if (size < 0 || !isPatchBank(bank) || slot >= kSlots || size > kPatchRoom) return false;
      memory_.patches[bank][slot].assign(args + 2, args + length);
      return echo(2);
    }
    case REQ_SET_PATCH_NAME: {
      const int chars = length - 2;
      if (chars < 0 || chars > kNameChars || slot >= kSlots) return false;
      Bytes* record = nullptr;
      int offset = kNameOffset;
      if (isPatchBank(bank)) {
        record = &memory_.patches[bank][slot];
      } else if (isMultiNameBank(bank)) {
        record = &memory_.multis[bank & 0x7F][slot];
        offset = kMultiNameOffset;
      }
      // The record must hold 16 characters and a terminator at the name's offset, since
      // setRecordName does no bounds check of its own.
      if (record == nullptr || static_cast<int>(record->size()) < offset + kNameChars + 1) return false;
      setRecordName(*record, offset, args + 2, chars);
      return echo(2);
    }
    case REQ_SET_PATCH_CONTENT_TMP:
      // Answers a single zero byte and stores nothing.
      answer_.push_back(0);
      return true;
    case REQ_RESERVED_12:
      // Refused with fewer than two argument bytes; otherwise it only echoes them.
      return length >= 2 && echo(2);
    case REQ_COVER_PATCH: {
      const int source = arg(2);
      // The arguments are the destination bank, the destination slot, the source bank, then the
      // source slots: {0, 10, 2, 4, 5, 6} copies bank 2 slots 4 to 6 into bank 0 slots 10 to 12.
      const int count = length - 3;
      const bool singles = isPatchBank(bank) && isPatchBank(source);
      const bool multis = isMultiNameBank(bank) && isMultiNameBank(source);
      if (count < 1 || slot >= kSlots || !(singles || multis) || !ascendingSlots(args + 3, count))
        return false;
      copySlots(source, std::vector<int>(args + 3, args + length), bank, slot);
      return echo(2);
    }
    case REQ_INSERT_PATCH:
    case REQ_SWAP_PATCH: {
      const int count = length - 2;
      // An insert position may equal kSlots, which puts the block at the end; a swap needs its
      // whole target range inside the bank.
      const int position = slot;
      if (count < 1 || !(isPatchBank(bank) || isMultiNameBank(bank)) || !ascendingSlots(args + 2, count))
        return false;
      const std::vector<int> selected(args + 2, args + length);
      if (code == REQ_INSERT_PATCH) {
        if (position > kSlots) return false;
        moveBlock(bank, selected, position);
      } else {
        if (position + count > kSlots) return false;
        swapBlock(bank, selected, position);
      }
      return echo(2);
    }
    case REQ_BURN_PATCH:
      // A burn copies the whole working memory, favourites and tunings included; the answer is
      // just the code.
      flash_ = memory_;
      return true;
    case REQ_KEEP_SLIENCE:
      silent_ = true;
      return true;
    case REQ_LEAVE_SLIENCE:
      silent_ = false;
      return true;
    case REQ_GET_FAV:
      // Each favourite is sent as two little-endian bytes.
      for (uint16_t f : memory_.favourites) corvantide::AppendLe16(answer_, f);
      return true;
    case REQ_SET_FAV: {
      // Takes pairs of bytes, up to 128 of them; an empty list clears the favourites.
      if (length % 2 != 0 || length / 2 > kFavourites) return false;
      memory_.favourites.clear();
      for (int i = 0; i + 1 < length; i += 2) memory_.favourites.push_back(corvantide::ReadLe16(args + i));
      return true;
    }
    case REQ_GET_MULTI_PATCH: {
      if (length != 2 || !isMultiBank(bank) || slot >= kSlots) return false;
      const Bytes& multi = memory_.multis[bank][slot];
      echo(2);
      answer_.insert(answer_.end(), multi.begin(), multi.end());
      return true;
    }
    case REQ_SET_MULTI_PATCH: {
      const int size = length - 2;
      if (size < 0 || size > kMultiRoom || !isMultiBank(bank) || slot >= kSlots) return false;
      memory_.multis[bank][slot].assign(args + 2, args + length);
      return echo(2);
    }
    case REQ_GET_MICRO_TUNING: {
      if (length != 1 || bank >= kTunings) return false;
      const Bytes& table = memory_.tunings[bank];
      // The answer carries the table number, then the table.
      echo(1);
      answer_.insert(answer_.end(), table.begin(), table.end());
      return true;
    }
    case REQ_SET_MICRO_TUNING: {
      // The table is the bytes after the table number, up to kTuningRoom of them.
      if (length < 1 || bank >= kTunings || length - 1 > kTuningRoom) return false;
      memory_.tunings[bank].assign(args + 1, args + length);
      return echo(1);
    }
    case REQ_GET_HARDWARE_VER:
      corvantide::AppendLe16(answer_, static_cast<uint16_t>(version_));
      // Reports the edition's number unless a fault puts another byte in its place.
      answer_.push_back(static_cast<uint8_t>(faults_.editionByte.value_or(static_cast<int>(edition_))));
      return true;
    default:
      // Unknown codes are refused, which handleRequest counts as refused.
      return false;
  }
}

}  // namespace corvantide::sim
