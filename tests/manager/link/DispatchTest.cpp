/*
 * Drives a SysExMessageQueue from raw response packets and checks what it posts to its recipient
 * and when it retires the queue head. Posts arrive only after the JUCE message loop is pumped. A
 * reply with a bad edition is turned into a disconnect callback scheduled on the message thread
 * instead of a post. The process-wide instance needs no manual tick, because its own timer sends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "manager/link/Responses.h"
#include "manager/link/SysExMessageQueue.h"
#include "tests/manager/link/LinkTestSupport.h"

namespace corvantide {
namespace {

using testkit::Bytes;

// Stands in for the transfer engine: keeps what the link posts.
class Recipient : public juce::MessageListener {
 public:
  // Every post is a CommMessage; slot responses also record their bank and slot, so order and
  // targets can be compared.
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
  // Only plainDisconnect is set, and it just counts calls.
  Dispatch() {
    queue.setOutput(&output);
    queue.setRecipient(&recipient);
    LinkCallbacks callbacks;
    callbacks.plainDisconnect = [this] { ++disconnects; };
    queue.setCallbacks(callbacks);
  }
  // Wraps a payload as packet text, the form the input side hands RecvSysEx.
  void receive(const Bytes& payload) { queue.RecvSysEx(testkit::packetText(payload).c_str()); }

  juce::ScopedJuceInitialiser_GUI juce_;
  testkit::RecordingOutput output;
  Recipient recipient;
  SysExMessageQueue queue;
  int disconnects = 0;
};

// tick(100) sends the queued download of bank 1 slot 5. A code-7 reply for slot 6 is still posted
// but leaves the head; only slot 5 retires it. Both are posted in arrival order and every record
// is freed.
TEST_F(Dispatch, ResponsesArePostedWhetherOrNotTheyRetireTheHead) {
  queue.EncodeDownload(1, 5, Bytes(10, 1).data(), 10);
  queue.tick(100);
  receive({7, 0, 1, 6});  // another slot: posted, the head stays
  EXPECT_EQ(queue.queuedCount(), 1);
  receive({7, 0, 1, 5});
  EXPECT_EQ(queue.queuedCount(), 0);
  testkit::pumpMessages();
  EXPECT_EQ(recipient.codes, (std::vector<int>{7, 7}));
  EXPECT_EQ(recipient.slots, (std::vector<std::pair<int, int>>{{1, 6}, {1, 5}}));
  EXPECT_EQ(queue.recordsInUse(), 0);
}

// Edition byte 9 is refused: no post, one disconnect after pumping, and the request still counts
// as answered. A later reply with edition 2 is posted and adds no disconnect.
TEST_F(Dispatch, BadEditionSchedulesTheDisconnectInsteadOfPosting) {
  queue.EncodeGetHardwareVer();
  queue.tick(100);
  receive({41, 0, 0xDE, 0x05, 9});
  EXPECT_EQ(disconnects, 0) << "scheduled onto the message thread, not run on the input thread";
  testkit::pumpMessages();
  EXPECT_EQ(disconnects, 1);
  EXPECT_TRUE(recipient.codes.empty());
  EXPECT_EQ(queue.queuedCount(), 0) << "the response still answers the request";

  receive({41, 0, 0xDE, 0x05, 2});
  testkit::pumpMessages();
  EXPECT_EQ(recipient.codes, std::vector<int>{41});
  EXPECT_EQ(disconnects, 1);
}

TEST(ProcessWideQueue, SendsOnItsOwnTimer) {
  juce::ScopedJuceInitialiser_GUI juce;
  testkit::RecordingOutput output;
  SysExMessageQueue& queue = SysExMessageQueue::instance();
  EXPECT_EQ(&queue, &SysExMessageQueue::instance());
  queue.setOutput(&output);
  queue.EncodeGetFav();
  // Waits up to 50 rounds of 20 ms for the timer to send.
  for (int i = 0; i < 50 && output.frames.empty(); ++i)
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
  // The instance outlives the test, so the recording output is detached before it goes out of
  // scope.
  queue.setOutput(nullptr);
  ASSERT_EQ(output.frames.size(), 1u);
  EXPECT_EQ(output.payloads()[0], (Bytes{28, 0}));
}

}  // namespace
}  // namespace corvantide
