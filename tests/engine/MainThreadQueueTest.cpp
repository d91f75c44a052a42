// SPDX-License-Identifier: GPL-3.0-or-later
// The road from a worker to its window's thread: posted calls run in order
// on the draining thread, every post wakes the window, a worker can wait for
// the window (a link's box) without the window's thread ever waiting for
// it, and a closed queue lets everybody go.
#include "engine/MainThreadQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace corvantide {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(MainThreadQueue, RunsCallsInOrderOnTheDrainingThreadWithCallsTheyPost) {
  MainThreadQueue queue;
  std::vector<int> ran;
  EXPECT_FALSE(queue.waitForCall(std::chrono::milliseconds(0)));
  std::thread poster([&] {
    queue.post([&] { ran.push_back(1); });
    queue.post([&] {
      ran.push_back(2);
      queue.post([&] { ran.push_back(3); });
    });
  });
  poster.join();
  EXPECT_TRUE(queue.waitForCall(std::chrono::milliseconds(0)));
  EXPECT_THAT(ran, IsEmpty());
  EXPECT_EQ(queue.drain(), 3);
  EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

TEST(MainThreadQueue, WakesTheWindowAfterEveryPostFromThePostingThread) {
  MainThreadQueue* self = nullptr;
  std::vector<bool> queuedWhenWoken;
  std::vector<std::thread::id> wokenFrom;
  MainThreadQueue queue([&] {
    queuedWhenWoken.push_back(self->waitForCall(std::chrono::milliseconds(0)));
    wokenFrom.push_back(std::this_thread::get_id());
  });
  self = &queue;
  std::thread::id poster;
  std::thread worker([&] {
    poster = std::this_thread::get_id();
    queue.post([] {});
    queue.post([] {});
  });
  worker.join();
  EXPECT_THAT(queuedWhenWoken, ElementsAre(true, true));
  EXPECT_THAT(wokenFrom, ElementsAre(poster, poster));
  EXPECT_EQ(queue.drain(), 2);
  queue.close();
  queue.post([] {});
  EXPECT_EQ(wokenFrom.size(), 2u);  // a closed window is not woken
}

TEST(MainThreadQueue, AWorkerWaitsForTheWindowUntilItIsDone) {
  MainThreadQueue queue;
  MainThreadQueue::Done answer;
  std::atomic<bool> workerWentOn{false};
  std::thread worker([&] {
    queue.postAndWait([&](MainThreadQueue::Done done) { answer = std::move(done); });
    workerWentOn = true;
  });
  ASSERT_TRUE(queue.waitForCall(std::chrono::seconds(10)));
  EXPECT_EQ(queue.drain(), 1);  // the window shows its box and returns at once
  ASSERT_TRUE(answer);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(workerWentOn);
  answer();  // the box is closed
  worker.join();
  EXPECT_TRUE(workerWentOn);
}

TEST(MainThreadQueue, OnTheWindowsThreadAskingOnlyQueues) {
  MainThreadQueue queue;
  bool asked = false;
  queue.postAndWait([&](MainThreadQueue::Done done) {
    asked = true;
    done();
  });
  EXPECT_FALSE(asked);
  EXPECT_EQ(queue.drain(), 1);
  EXPECT_TRUE(asked);
}

TEST(MainThreadQueue, ClosingReleasesAWaitingWorkerDropsCallsAndDisarmsCompletions) {
  auto queue = std::make_unique<MainThreadQueue>();
  int ran = 0;
  auto completion = queue->guard([&](int step) { ran += step; });
  completion(1);
  EXPECT_EQ(ran, 1);

  std::thread worker([&] { queue->postAndWait([](MainThreadQueue::Done) {}); });
  ASSERT_TRUE(queue->waitForCall(std::chrono::seconds(10)));
  queue->post([&] { ran += 10; });
  queue->close();  // the window's thread never drained: the worker goes on
  worker.join();
  EXPECT_TRUE(queue->closed());
  EXPECT_FALSE(queue->waitForCall(std::chrono::milliseconds(0)));
  queue->post([&] { ran += 100; });
  EXPECT_EQ(queue->drain(), 0);
  completion(1000);
  queue.reset();
  completion(1000);  // after the queue is gone as well
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace corvantide
