// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/protocol/SysExLink.h"
#include "tests/manager/wire/LinkTestSupport.h"

namespace corvantide {
namespace {

using testkit::Bytes;

// The exact status text the queue shows when it gives up on a request; the expected event lists
// compare it character for character.
const std::string kCommError = "Communication error, please check the connection and try again.";

// The queue on a fake clock: every event is noted with the time it happened.
class Queue : public ::testing::Test {
 protected:
  // Notes every frame as it is sent.
  class NotingOutput : public testkit::RecordingOutput {
   public:
    // Keeps only a reference to the fixture, so every send reads the fixture's current now and
    // events.
    explicit NotingOutput(Queue& owner) : owner_(owner) {}
    // The base class records the frame first, and then the send is noted. Sends and callback notes
    // therefore land in one time-ordered list, for example "100 send" followed by "5100 Retry
    // 1/3.".
    void sendSysEx(const uint8_t* frame, size_t size) override {
      RecordingOutput::sendSysEx(frame, size);
      owner_.events.push_back(std::to_string(owner_.now) + " send");
    }

   private:
    Queue& owner_;
  };

  // The output is attached to the framer before any request is encoded, so the very first frame is
  // already noted.
  Queue() {
    link.framer().setOutput(&output);
    LinkCallbacks callbacks;
    // Each callback also touches the queue: it would hang if the queue still
    // held its lock.
    callbacks.showStatusMessage = [this](const juce::String& text) { note(text.toStdString()); };
    callbacks.closePortsAndNotify = [this] { note("close ports"); };
    callbacks.plainDisconnect = [this] { note("disconnect"); };
    callbacks.hardwareVersionFallback = [this] { note("fallback"); };
    link.queue().setCallbacks(callbacks);
  }

  // Each event is stamped with the fake clock. A callback fired inside the tick that moved now to
  // 5100 is therefore noted as "5100 ...".
  void note(const std::string& what) {
    link.queue().queuedCount();
    events.push_back(std::to_string(now) + " " + what);
  }

  // Ticks every 100 ms up to and including until.
  void runUntil(int until) {
    while (now < until) {
      now += 100;
      link.queue().tick(100);
    }
  }

  // Turns a bare payload into the framer's text form through testkit::packetText and feeds it in,
  // as the MIDI input would.
  void receive(const Bytes& payload) { link.framer().RecvSysEx(testkit::packetText(payload).c_str()); }

  // Members are built in declaration order, so link is constructed last and destroyed first. The
  // output and events it reaches outlive it.
  testkit::ScratchLog log;
  std::vector<std::string> events;
  // The fake clock in milliseconds; only runUntil moves it.
  int now = 0;
  NotingOutput output{*this};
  SysExLink link;
};

// The tick at 100 sends the first upload. Each 5000 ms time-out resends it and shows a retry note:
// at 5100, 10100 and 15100. At 20100 the third time-out shows the error and disconnects. The
// second upload is never sent.
TEST_F(Queue, RetriesThreeTimesThenRaisesTheCommunicationError) {
  link.EncodeUpload(1, 5);
  link.EncodeUpload(1, 6);
  runUntil(30000);
  EXPECT_EQ(events, (std::vector<std::string>{"100 send", "5100 send", "5100 Retry 1/3.", "10100 send",
                                              "10100 Retry 2/3.", "15100 send", "15100 Retry 3/3.",
                                              "20100 " + kCommError, "20100 disconnect"}));
  EXPECT_TRUE(link.queue().errorLatched());
  EXPECT_EQ(link.queue().queuedCount(), 0) << "everything pending is dropped";
  // Every record the framer allocated, including the unsent second upload's, is back in the
  // framer's pool.
  EXPECT_EQ(link.framer().recordsInUse(), 0);
}

// A burn waits 30000 ms, not 5000: sent at 100, first retry at 30100.
TEST_F(Queue, BurnWaitsThirtySeconds) {
  link.EncodeBurnPatch();
  runUntil(30100);
  EXPECT_EQ(events, (std::vector<std::string>{"100 send", "30100 send", "30100 Retry 1/3."}));
}

// Unlike an upload, an unanswered bank list is not retried. At 5100 the ports are closed before
// the error is shown, and then the link disconnects.
TEST_F(Queue, UnansweredBankListDisconnectsWithoutRetry) {
  link.EncodeGetBankList();
  runUntil(10000);
  EXPECT_EQ(events, (std::vector<std::string>{"100 send", "5100 close ports", "5100 " + kCommError,
                                              "5100 disconnect"}));
  EXPECT_TRUE(link.queue().errorLatched());
}

// At 5100 the hardware-version request is dropped through the fallback callback instead of raising
// the error. The favourites request, payload {28, 0}, goes out on the next tick at 5200.
TEST_F(Queue, UnansweredHardwareVersionFallsBackOnceAndTheQueueGoesOn) {
  link.EncodeGetHardwareVer();
  link.EncodeGetFav();
  runUntil(6000);
  EXPECT_EQ(events, (std::vector<std::string>{"100 send", "5100 fallback", "5200 send"}));
  EXPECT_EQ(output.payloads().back(), (Bytes{28, 0}));
  EXPECT_FALSE(link.queue().errorLatched());
}

// The error latches at 20100. An upload queued after that stays unsent through 21000, and goes out
// on the first tick after clearErrorLatched(), at 21100.
TEST_F(Queue, LatchedErrorHoldsNewRequestsUntilCleared) {
  link.EncodeUpload(0, 0);
  runUntil(20100);
  ASSERT_TRUE(link.queue().errorLatched());
  events.clear();
  link.EncodeUpload(0, 1);
  runUntil(21000);
  EXPECT_TRUE(events.empty());
  link.queue().clearErrorLatched();
  runUntil(21100);
  EXPECT_EQ(events, std::vector<std::string>{"21100 send"});
}

// Only a response with the right code and slot retires the head. A wrong slot, another code or a
// truncated body each leave the count at 1, and the head is still resent at 5100. The same
// response arriving once a favourites request is the head does not retire that request. Code 43 is
// logged as not a response.
TEST_F(Queue, ResponsesThatDoNotMatchLeaveTheHead) {
  link.EncodeUpload(1, 5);
  runUntil(100);
  receive({5, 0, 1, 4});  // right code, other slot
  EXPECT_TRUE(log.contains("SysExMessageQueue::CheckRemoveReq: req arg corrent 5 2"));
  receive({7, 0, 1, 5});  // another request's response
  EXPECT_TRUE(log.contains("SysExMessageQueue::CheckRemoveReq: cmd not corrent 7 4"));
  receive({5, 0, 1});  // too short to carry the slot
  EXPECT_EQ(link.queue().queuedCount(), 1);
  runUntil(5100);
  EXPECT_EQ(events.back(), "5100 Retry 1/3.") << "sent again after its time-out";

  receive({5, 0, 1, 5, 'p'});
  EXPECT_EQ(link.queue().queuedCount(), 0);
  link.EncodeGetFav();
  receive({5, 0, 1, 5, 'p'});  // late: the head is another request now
  EXPECT_EQ(link.queue().queuedCount(), 1);
  receive({43, 0});
  EXPECT_TRUE(log.contains("not resp,43")) << log.text();
}

// With send-on-retire in effect, the response at 100 retires the head, and the next upload, {4, 0,
// 0, 1}, is sent at once. Its first resend comes at 5200, one tick later than the 5100 of a head
// that the tick at 100 sent.
TEST_F(Queue, NextRequestGoesOutAsSoonAsTheHeadRetires) {
  link.EncodeUpload(0, 0);
  link.EncodeUpload(0, 1);
  runUntil(100);
  receive({5, 0, 0, 0});
  ASSERT_EQ(output.frames.size(), 2u) << "sent without waiting for the tick";
  EXPECT_EQ(output.payloads()[1], (Bytes{4, 0, 0, 1}));
  runUntil(5100);
  EXPECT_EQ(output.frames.size(), 2u) << "and its full time-out runs from that send";
  runUntil(5200);
  EXPECT_EQ(output.frames.size(), 3u);
}

// With send-on-retire off, the next upload waits for the tick at 200 even though the head retired
// at 100.
TEST_F(Queue, TickOnlySendingWaitsForTheTick) {
  link.queue().setSendOnRetire(false);
  link.EncodeUpload(0, 0);
  link.EncodeUpload(0, 1);
  runUntil(100);
  receive({5, 0, 0, 0});
  EXPECT_EQ(output.frames.size(), 1u);
  runUntil(200);
  EXPECT_EQ(output.frames.size(), 2u);
}

// PutQueue returns 0 for each of the first 2999 records and -1 for the next one. The queue does
// not take the refused record, so the caller frees it. ClearQueue then returns every queued record
// to the framer and leaves the queue enabled.
TEST_F(Queue, RingHoldsTwoThousandNineHundredNinetyNine) {
  const Bytes payload = {20, 0};
  for (int i = 0; i < 2999; ++i)
    ASSERT_EQ(link.queue().PutQueue(link.framer().AllocRecord(payload.data(), 2)), 0);
  MessageRecord* extra = link.framer().AllocRecord(payload.data(), 2);
  EXPECT_EQ(link.queue().PutQueue(extra), -1);
  EXPECT_TRUE(log.contains("SysExMessageQueue::PutQueue queue is full "));
  link.framer().FreeRecord(extra);
  link.queue().ClearQueue();
  EXPECT_EQ(link.queue().queuedCount(), 0);
  EXPECT_EQ(link.framer().recordsInUse(), 0);
  EXPECT_TRUE(log.contains("SysExMessageQueue::GetQueue queue is empty "));
  EXPECT_TRUE(link.queue().enabled());
}

}  // namespace
}  // namespace corvantide
