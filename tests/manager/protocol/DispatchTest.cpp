// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "manager/protocol/Responses.h"
#include "manager/protocol/SysExLink.h"
#include "tests/manager/wire/LinkTestSupport.h"

namespace corvantide {
namespace {

using testkit::Bytes;

// Stands in for the transfer engine: keeps what the link posts.
class Recipient : public juce::MessageListener {
 public:
  void handleMessage(const juce::Message& message) override {
    const auto& comm = dynamic_cast<const CommMessage&>(message);
    codes.push_back(comm.code);
    if (const auto* slot = dynamic_cast<const RespSlotMsg*>(&comm))
      slots.push_back({slot->bankCode, slot->slot});
  }
  std::vector<int> codes;
  std::vector<std::pair<int, int>> slots;
};

class Dispatch : public ::testing::Test {
 protected:
  Dispatch() {
    link.framer().setOutput(&output);
    link.setRecipient(&recipient);
    LinkCallbacks callbacks;
    callbacks.plainDisconnect = [this] { ++disconnects; };
    link.queue().setCallbacks(callbacks);
  }
  void receive(const Bytes& payload) { link.framer().RecvSysEx(testkit::packetText(payload).c_str()); }

  juce::ScopedJuceInitialiser_GUI juce_;
  testkit::RecordingOutput output;
  Recipient recipient;
  SysExLink link;
  int disconnects = 0;
};

TEST_F(Dispatch, ResponsesArePostedWhetherOrNotTheyRetireTheHead) {
  link.EncodeDownload(1, 5, Bytes(10, 1).data(), 10);
  link.queue().tick(100);
  receive({7, 0, 1, 6});  // another slot: posted, the head stays
  EXPECT_EQ(link.queue().queuedCount(), 1);
  receive({7, 0, 1, 5});
  EXPECT_EQ(link.queue().queuedCount(), 0);
  testkit::pumpMessages();
  EXPECT_EQ(recipient.codes, (std::vector<int>{7, 7}));
  EXPECT_EQ(recipient.slots, (std::vector<std::pair<int, int>>{{1, 6}, {1, 5}}));
  EXPECT_EQ(link.framer().recordsInUse(), 0);
}

TEST_F(Dispatch, BadEditionSchedulesTheDisconnectInsteadOfPosting) {
  link.EncodeGetHardwareVer();
  link.queue().tick(100);
  receive({41, 0, 0xDE, 0x05, 9});
  EXPECT_EQ(disconnects, 0) << "scheduled onto the message thread, not run on the input thread";
  testkit::pumpMessages();
  EXPECT_EQ(disconnects, 1);
  EXPECT_TRUE(recipient.codes.empty());
  EXPECT_EQ(link.queue().queuedCount(), 0) << "the response still answers the request";

  receive({41, 0, 0xDE, 0x05, 2});
  testkit::pumpMessages();
  EXPECT_EQ(recipient.codes, std::vector<int>{41});
  EXPECT_EQ(disconnects, 1);
}

// The input thread reaches nothing outside the queue: the message thread
// sets the recipient and the callbacks while frames come in, and each
// response meets whatever wiring is there when it is delivered. Under the
// thread sanitizer this shows the wiring is never shared with the input
// thread.
TEST_F(Dispatch, TheWiringChangesWhileFramesArrive) {
  std::atomic<bool> done{false};
  std::thread input([&] {
    // Paced as a cable paces frames (such a frame takes 1.6 ms at MIDI's
    // speed): JUCE's loop delivers while anything is posted, and on Windows
    // one round of it drains a queue that is refilled faster than that.
    for (int i = 0; i < 300; ++i) {
      receive({41, 0, 0xDE, 0x05, static_cast<uint8_t>(i % 2 ? 2 : 9)});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    done = true;
  });
  LinkCallbacks counting;
  counting.plainDisconnect = [this] { ++disconnects; };
  for (int round = 0; !done; ++round) {
    const bool wired = round % 2 == 1;
    link.setRecipient(wired ? &recipient : nullptr);
    link.queue().setCallbacks(wired ? counting : LinkCallbacks{});
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
  }
  input.join();
  testkit::pumpMessages();
  EXPECT_GT(recipient.codes.size() + static_cast<size_t>(disconnects), 0u);
}

// What the input thread posts reaches the queue only while it exists.
TEST(DispatchPosting, ReachesTheQueueOnlyWhileItExists) {
  juce::ScopedJuceInitialiser_GUI juce;
  std::vector<std::function<void()>> posted;
  Recipient recipient;
  auto link =
      std::make_unique<SysExLink>([&](std::function<void()> call) { posted.push_back(std::move(call)); });
  link->setRecipient(&recipient);
  const std::string leaveSilence = testkit::packetText({27, 0});
  link->framer().RecvSysEx(leaveSilence.c_str());
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_TRUE(recipient.codes.empty()) << "delivered on the message thread, not on receipt";
  posted[0]();
  EXPECT_EQ(recipient.codes, std::vector<int>{27});

  link->framer().RecvSysEx(leaveSilence.c_str());
  link.reset();
  posted[1]();
  EXPECT_EQ(recipient.codes, std::vector<int>{27});
}

TEST(ProcessWideQueue, SendsOnItsOwnTimer) {
  juce::ScopedJuceInitialiser_GUI juce;
  testkit::RecordingOutput output;
  SysExLink& link = SysExLink::instance();
  EXPECT_EQ(&link, &SysExLink::instance());
  link.framer().setOutput(&output);
  link.EncodeGetFav();
  for (int i = 0; i < 50 && output.frames.empty(); ++i)
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
  link.framer().setOutput(nullptr);
  ASSERT_EQ(output.frames.size(), 1u);
  EXPECT_EQ(output.payloads()[0], (Bytes{28, 0}));
}

}  // namespace
}  // namespace corvantide
