// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transfer engine and the queue wired straight to a simulated unit on
// one fake clock: each step the engine hands on requests, the queue ticks,
// the cable runs 100 ms and the posted responses are delivered.
#include <gtest/gtest.h>

#include "manager/data/BankDatManager.h"
#include "manager/data/CorvaDat.h"
#include "manager/data/MultiCorvaDat.h"
#include "manager/engine/MsgProc.h"
#include "manager/protocol/SysExLink.h"
#include "sim/midi/VirtualUnit.h"
#include "tests/manager/engine/EngineTestSupport.h"

namespace corvantide::testkit {

inline sim::VirtualOptions unitOptions(sim::UnitEdition edition) {
  sim::VirtualOptions options;
  options.edition = edition;
  options.link = {1.0, 1000000};
  return options;
}

class UnitFixture : public ::testing::Test {
 protected:
  ~UnitFixture() override {
    link.framer().setOutput(nullptr);
    folder.deleteRecursively();
  }

  void connect(const sim::VirtualOptions& options) {
    unit = std::make_unique<sim::VirtualUnit>(options, sim::VirtualUnit::Clock::Manual);
    unit->setHostInput(
        [this](const uint8_t* data, size_t size) { link.framer().RecvMidiMessage(data, size); });
    link.framer().setOutput(&unit->hostOutput());
    LinkCallbacks callbacks;
    callbacks.showStatusMessage = [this](const juce::String& text) { status.add(text); };
    callbacks.plainDisconnect = [this] { ++disconnects; };
    callbacks.hardwareVersionFallback = [this] {
      engine.hardwareVersionDropped();
      ++fallbacks;
    };
    link.queue().setCallbacks(callbacks);
    // The engine's time is the cable's.
    engine.transferState().setClock([this] { return static_cast<int64_t>(nextTick); });
    folder.createDirectory();
  }

  // One 100 ms step of the message thread and the cable.
  void step() {
    engine.tick();
    link.queue().tick(100);
    nextTick += 100;
    unit->advanceTo(nextTick);
    deliverPosted();
  }

  // Runs until the engine has nothing left; returns the fake time taken.
  double run(double limitMs = 900000) {
    const double start = nextTick;
    do step();
    while (!engine.idle() && nextTick - start < limitMs);
    return nextTick - start;
  }

  sim::UnitMemory memory() {
    sim::UnitMemory copy;
    unit->withUnit([&](sim::MidiUnit& u) { copy = u.memory(); });
    return copy;
  }
  sim::UnitMemory flash() {
    sim::UnitMemory copy;
    unit->withUnit([&](sim::MidiUnit& u) { copy = u.flash(); });
    return copy;
  }

  std::vector<std::string> inFlightText() const { return listText(engine.inFlightList()); }

  std::string path(const std::string& name) const {
    return folder.getChildFile(name).getFullPathName().toStdString();
  }

  juce::ScopedJuceInitialiser_GUI juce_;
  ScratchLog log;
  juce::File folder = juce::File::createTempFile("corvantide-engine");
  SysExLink link;
  MsgProc engine{link};
  std::unique_ptr<sim::VirtualUnit> unit;
  juce::StringArray status;
  int disconnects = 0;
  int fallbacks = 0;
  double nextTick = 0;
};

// The bytes of a slot as the unit keeps them (empty for an empty slot).
inline Bytes slotBytes(const BankDatBase& data, int slot) {
  Bytes bytes(kPatchCapacity);
  bytes.resize(static_cast<size_t>(std::max(0, data.getPatch(slot, bytes.data()))));
  return bytes;
}

inline Bytes recordBytes(const BankDatBase& data, int slot) {
  Bytes bytes(kMultiRecordCapacity);
  bytes.resize(static_cast<size_t>(std::max(0, data.getMultiRecord(slot, bytes.data()))));
  return bytes;
}

// A bank file holding what the unit holds in one patch bank.
inline void fillFromUnit(CorvaDat& file, const sim::RecordBank& bank) {
  for (int s = 0; s < sim::kSlots; ++s) file.fillSlot(s, bank[s].data(), static_cast<int>(bank[s].size()));
  file.save();
}

inline void fillFromUnit(MultiCorvaDat& file, const sim::UnitMemory& memory, int m) {
  for (int s = 0; s < sim::kSlots; ++s) {
    const auto& upper = memory.patches[sim::kSingleBanks + m][s];
    const auto& lower = memory.patches[sim::kSingleBanks + sim::kMultiBanks + m][s];
    const auto& multi = memory.multis[m][s];
    file.upperBank().fillSlot(s, upper.data(), static_cast<int>(upper.size()));
    file.lowerBank().fillSlot(s, lower.data(), static_cast<int>(lower.size()));
    file.fillRecord(s, multi.data(), static_cast<int>(multi.size()));
  }
  file.save();
}

}  // namespace corvantide::testkit
