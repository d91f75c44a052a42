// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated instrument's MIDI side: it takes the host's system-exclusive
// frames, checks them as the unit does, reassembles and acknowledges incoming
// slices, answers every request from its memory, and slices its own answers
// over 128 bytes, paced by the host's acknowledgements.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "manager/wire/SliceAssembly.h"
#include "manager/wire/UnitEdition.h"
#include "sim/midi/UnitMemory.h"

namespace corvantide::sim {

// Editions in the unit's own numbering, as it reports them: the manager's.
using UnitEdition = corvantide::UnitEdition;

struct UnitFaults {
  std::set<int> mute;              // request codes never answered
  std::set<int> wrongArgs;         // request codes answered with a wrong first argument byte
  std::optional<int> editionByte;  // reported instead of the edition
};

struct UnitCounters {
  int framesIn = 0;
  int badFrames = 0;  // wrong head, bad length or checksum
  int requests = 0;   // complete requests handled
  int refused = 0;    // requests the unit would not carry out
  int framesOut = 0;
};

class MidiUnit {
 public:
  using Sender = std::function<void(const uint8_t* frame, size_t size)>;

  MidiUnit(UnitEdition edition, uint16_t firmwareVersion);

  // Where the unit's frames go (its MIDI output).
  void setSender(Sender sender) { sender_ = std::move(sender); }
  // One complete MIDI message from the host.
  void receive(const uint8_t* message, size_t size);

  // Power cycle: the working memory is reloaded from flash, silence ends.
  void restart();
  // Keeps the working memory and the flash in folder; load returns false
  // when the folder holds no readable state.
  bool save(const std::filesystem::path& folder) const;
  bool load(const std::filesystem::path& folder);

  UnitEdition edition() const { return edition_; }
  bool isGrande() const { return edition_ == UnitEdition::Grande; }
  bool silent() const { return silent_; }
  UnitMemory& memory() { return memory_; }
  const UnitMemory& flash() const { return flash_; }
  UnitFaults& faults() { return faults_; }
  const UnitCounters& counters() const { return counters_; }
  // The bank names the unit reports.
  std::string bankList() const;

 private:
  void handlePayload(const uint8_t* payload, int length);
  void receiveSlice(const uint8_t* args, int length);
  void receiveAck(const uint8_t* args, int length);
  void handleRequest(const uint8_t* payload, int length);
  // Writes the answer into answer_ (code first); false when refused.
  bool answer(int code, const uint8_t* args, int length);
  void sendPayload(const uint8_t* payload, int length);
  void sendFrame(const uint8_t* payload, int length);

  bool isPatchBank(int bank) const;
  bool isMultiNameBank(int bank) const;
  bool isMultiBank(int m) const;
  // Every record of a slot as the unit moves it: a patch, or for a multi its
  // record and both parts.
  void copySlots(int bank, const std::vector<int>& from, int destBank, int to);
  void moveBlock(int bank, const std::vector<int>& selected, int target);
  void swapBlock(int bank, const std::vector<int>& selected, int target);
  std::vector<Bytes*> slotRecords(int bank, int slot);

  UnitEdition edition_;
  uint16_t version_;
  UnitMemory memory_;
  UnitMemory flash_;
  bool silent_ = false;
  UnitFaults faults_;
  UnitCounters counters_;
  Sender sender_;

  Bytes answer_;
  SliceAssembly reassembly_;
  std::vector<Bytes> outSlices_;
  int outSlice_ = 0;
};

}  // namespace corvantide::sim
