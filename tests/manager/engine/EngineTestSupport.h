// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A transfer engine on a queue whose output only records, with the message
// thread of the test.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "manager/engine/MsgProc.h"
#include "manager/protocol/SysExLink.h"
#include "tests/manager/engine/RequestText.h"
#include "tests/manager/wire/LinkTestSupport.h"

namespace corvantide::testkit {

// Delivers every message posted so far: one pass of JUCE's loop with no time
// to run on takes all that is waiting (and what those post in turn).
inline void deliverPosted() {
  juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
}

// Patch bytes of `length` with a name at offset 5.
inline Bytes namedPatch(const std::string& name, int length = 100, uint8_t filler = 0x5A) {
  Bytes bytes(static_cast<size_t>(length), filler);
  std::fill(bytes.begin() + 5, bytes.begin() + 22, 0);
  std::copy(name.begin(), name.end(), bytes.begin() + 5);
  return bytes;
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { link.framer().setOutput(&output); }
  ~EngineTest() override { link.framer().setOutput(nullptr); }

  std::vector<std::string> pending() const { return listText(engine.pendingList()); }
  std::vector<std::string> inFlight() const { return listText(engine.inFlightList()); }

  // Posts a response as the link would and delivers it.
  void respond(CommMessage* response) {
    engine.postMessage(response);
    deliverPosted();
  }

  juce::ScopedJuceInitialiser_GUI juce_;
  ScratchLog log;
  RecordingOutput output;
  SysExLink link;
  MsgProc engine{link};
};

}  // namespace corvantide::testkit
