// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "manager/protocol/Responses.h"
#include "manager/protocol/SysExLink.h"
#include "sim/midi/VirtualUnit.h"
#include "tests/manager/wire/LinkTestSupport.h"

namespace corvantide {
namespace {

using sim::VirtualOptions;
using sim::VirtualUnit;
using testkit::Bytes;

// Keeps every response the link posts.
class Responses : public juce::MessageListener {
 public:
  // Every posted message is cast to CommMessage by reference, so any other message type would
  // throw std::bad_cast.
  void handleMessage(const juce::Message& message) override {
    const auto& comm = dynamic_cast<const CommMessage&>(message);
    codes.push_back(comm.code);
    // Only the first dataLength bytes of an upload are kept, so the comparison with the unit's
    // record checks length as well as content.
    if (const auto* patch = dynamic_cast<const RespUploadMsg*>(&comm))
      patches.emplace_back(patch->data.begin(), patch->data.begin() + patch->dataLength);
    // Each patch list overwrites names, so only the last list received is kept.
    if (const auto* list = dynamic_cast<const RespGetPatchListMsg*>(&comm)) names = list->names;
  }
  std::vector<int> codes;
  std::vector<Bytes> patches;
  juce::StringArray names;
};

// A 1 ms latency and 1,000,000 bytes per second. By LinkModel's own test, a 1000-byte frame then
// spends 1 ms on the line and arrives 2 ms after it is sent.
VirtualOptions grande(const sim::LinkFaults& faults = {}) {
  VirtualOptions options;
  options.edition = sim::UnitEdition::Grande;
  options.link = {1.0, 1000000};
  options.linkFaults = faults;
  return options;
}

// The queue and the simulated unit on one fake clock: the link delivers
// frames at their modelled times and the queue ticks every 100 ms.
class EndToEnd : public ::testing::Test {
 protected:
  void connect(const VirtualOptions& options) {
    // On the manual clock nothing is delivered until advanceTo moves time forward.
    unit = std::make_unique<VirtualUnit>(options, VirtualUnit::Clock::Manual);
    // This wires both directions: unit frames go into the framer's RecvMidiMessage, and the framer
    // writes to the unit's host output. It must be done before any request is queued.
    unit->setHostInput(
        [this](const uint8_t* data, size_t size) { link.framer().RecvMidiMessage(data, size); });
    link.framer().setOutput(&unit->hostOutput());
    // Responses decoded by the link are posted to this listener. Tests read them only after
    // pumpMessages.
    link.setRecipient(&responses);
    LinkCallbacks callbacks;
    callbacks.showStatusMessage = [this](const juce::String& text) { status.add(text); };
    callbacks.plainDisconnect = [this] { ++disconnects; };
    link.queue().setCallbacks(callbacks);
  }

  // Runs until the queue is idle (or latched), at most limitMs; returns the
  // fake time taken.
  double runUntilIdle(double limitMs = 120000) {
    const double start = unit->nowMs();
    while (link.queue().queuedCount() > 0 && !link.queue().errorLatched() &&
           unit->nowMs() - start < limitMs) {
      // Time moves in 100 ms steps, and the unit is advanced before the queue ticks. Answers due
      // by that time are therefore delivered before the queue checks its time-outs.
      nextTick += 100;
      unit->advanceTo(nextTick);
      link.queue().tick(100);
    }
    // Posted responses reach the Responses listener only when the message loop is pumped.
    testkit::pumpMessages();
    return unit->nowMs() - start;
  }

  Bytes unitPatch(int bank, int slot) {
    Bytes patch;
    // The record is copied out inside the withUnit callback, so the caller holds its own bytes.
    unit->withUnit([&](sim::MidiUnit& u) { patch = u.memory().patches[bank][slot]; });
    return patch;
  }

  // Members are destroyed in reverse order: unit before link and responses, and the JUCE
  // initialiser last of all.
  juce::ScopedJuceInitialiser_GUI juce_;
  testkit::ScratchLog log;
  Responses responses;
  SysExLink link;
  std::unique_ptr<VirtualUnit> unit;
  juce::StringArray status;
  int disconnects = 0;
  double nextTick = 0;
};

TEST_F(EndToEnd, SingleAndSlicedRequestsAndResponses) {
  connect(grande());
  link.EncodeGetBankList();
  // 0x83 is a multi bank, and its first name is checked below.
  link.EncodeGetPatchList(0x83);
  link.EncodeUpload(12, 40);
  // This is a 2808-byte patch whose byte i is i*31 mod 256. It is larger than one 128-byte slice,
  // so both the download and the upload that follows travel sliced.
  Bytes patch(2808);
  for (size_t i = 0; i < patch.size(); ++i) patch[i] = static_cast<uint8_t>(i * 31);
  link.EncodeDownload(5, 77, patch.data(), static_cast<int>(patch.size()));
  link.EncodeUpload(5, 77);
  runUntilIdle();

  // One response per request, in queue order. The download is answered by code 7 and each upload
  // by code 5.
  EXPECT_EQ(responses.codes, (std::vector<int>{1, 3, 5, 7, 5}));
  EXPECT_EQ(responses.names.size(), 128);
  EXPECT_EQ(responses.names[0], "Multi 4-1");
  ASSERT_EQ(responses.patches.size(), 2u);
  EXPECT_EQ(responses.patches[0], unitPatch(12, 40));
  EXPECT_EQ(responses.patches[1], patch);
  EXPECT_TRUE(status.isEmpty());
  // Once the queue is idle, every slice record the framer used has been released.
  EXPECT_EQ(link.framer().recordsInUse(), 0);
}

TEST_F(EndToEnd, LostAndDamagedFramesAreRecoveredByRetries) {
  sim::LinkFaults faults;
  // Each patch takes about 45 frames: lose the first request, damage a slice
  // of the second answer and lose an acknowledgement of the third.
  faults.dropFrames = {1, 150};
  faults.corruptFrames = {60};
  connect(grande(faults));
  for (uint8_t slot = 0; slot < 4; ++slot) link.EncodeUpload(0, slot);
  const double took = runUntilIdle();

  ASSERT_EQ(responses.patches.size(), 4u);
  for (uint8_t slot = 0; slot < 4; ++slot) EXPECT_EQ(responses.patches[slot], unitPatch(0, slot));
  // Each of the three faults costs one retry and none needs a second.
  EXPECT_EQ(status, juce::StringArray({"Retry 1/3.", "Retry 1/3.", "Retry 1/3."}));
  EXPECT_FALSE(link.queue().errorLatched());
  EXPECT_GT(took, 10000) << "each loss costs a time-out";
  // The damaged slice is found by its CRC check, not lost silently.
  EXPECT_TRUE(log.contains("crc32 checksum error!"));
}

TEST_F(EndToEnd, LateAnswerIsIgnoredAfterTheRetryWasAnswered) {
  sim::LinkFaults faults;
  faults.delayFrames = {2};  // the first answer to the favourites request
  // The answer is held back 6 s, so the queue times out and retries first. The retry's answer
  // retires the request, and the late copy arrives afterwards.
  faults.delayMs = 6000;
  connect(grande(faults));
  link.EncodeGetFav();
  for (uint8_t slot = 0; slot < 40; ++slot) link.EncodeUpload(2, slot);  // about 2 s of patches
  runUntilIdle();
  // The late answer came while a patch request was at the head: posted (the
  // transfer engine checks it again) but no request retired by it.
  EXPECT_TRUE(log.contains("SysExMessageQueue::CheckRemoveReq: cmd not corrent 29 4"));
  // Code 29 is posted twice, once for the retried answer and once for the late one.
  EXPECT_EQ(std::count(responses.codes.begin(), responses.codes.end(), 29), 2);
  EXPECT_EQ(responses.patches.size(), 40u);
  EXPECT_EQ(status, juce::StringArray({"Retry 1/3."}));
}

TEST_F(EndToEnd, UnitThatNeverAnswersRaisesTheCommunicationError) {
  VirtualOptions options = grande();
  // The unit stays silent for command 4, which is the one each upload request carries.
  options.unitFaults.mute = {4};
  connect(options);
  link.EncodeUpload(0, 0);
  link.EncodeUpload(0, 1);
  runUntilIdle();
  EXPECT_TRUE(link.queue().errorLatched());
  // Three retries come first, then the error message, and the queue latches with one plain
  // disconnect.
  EXPECT_EQ(
      status.joinIntoString("|"),
      "Retry 1/3.|Retry 2/3.|Retry 3/3.|Communication error, please check the connection and try again.");
  EXPECT_EQ(disconnects, 1);
}

TEST_F(EndToEnd, BadEditionByteDisconnects) {
  VirtualOptions options = grande();
  // The edition byte is the last byte of the unit's identity answer. A wrong value makes the link
  // disconnect without posting any response.
  options.unitFaults.editionByte = 7;
  connect(options);
  link.EncodeGetHardwareVer();
  runUntilIdle();
  EXPECT_EQ(disconnects, 1);
  EXPECT_TRUE(responses.codes.empty());
}

TEST_F(EndToEnd, RealTimeDeliveryOnItsOwnThread) {
  VirtualOptions options = grande();
  options.link = {0.2, 0};
  // Here the unit runs on a real-time clock and delivers frames on its own thread, not through
  // advanceTo.
  unit = std::make_unique<VirtualUnit>(options, VirtualUnit::Clock::RealTime);
  unit->setHostInput([this](const uint8_t* data, size_t size) { link.framer().RecvMidiMessage(data, size); });
  link.framer().setOutput(&unit->hostOutput());
  link.setRecipient(&responses);
  for (uint8_t slot = 0; slot < 8; ++slot) link.EncodeUpload(1, slot);
  // This single tick is the only one made, so the loop below relies on answers alone to move the
  // queue on.
  link.queue().tick(0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (link.queue().queuedCount() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The output is detached and the unit destroyed before the pump, so no frame can be delivered
  // while the posted responses are handled.
  link.framer().setOutput(nullptr);
  unit.reset();
  testkit::pumpMessages();
  EXPECT_EQ(responses.patches.size(), 8u);
}

}  // namespace
}  // namespace corvantide
