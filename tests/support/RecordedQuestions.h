// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the recording views of the update windows' tests share: questions
// (boxes, alerts, file dialogs) answered at once from a queue, or held open
// for the test to answer later, and the check that every view call comes on
// the thread that made the view.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <thread>
#include <utility>

namespace corvantide::testkit {

template <typename Answer>
class HeldAnswers {
 public:
  using Closed = std::function<void(Answer)>;

  // Answers the question now, with the next queued answer when it takes one
  // (otherwise, or when none is left, the fallback), or keeps it open.
  void ask(Closed closed, Answer fallback, bool takesQueued = true) {
    if (hold) {
      open.push_back(std::move(closed));
      return;
    }
    if (takesQueued && !next.empty()) {
      fallback = std::move(next.front());
      next.pop_front();
    }
    if (closed) closed(std::move(fallback));
  }
  // Answers the oldest question still open.
  void answer(Answer answer) {
    ASSERT_FALSE(open.empty());
    Closed closed = std::move(open.front());
    open.pop_front();
    if (closed) closed(std::move(answer));
  }

  std::deque<Answer> next;  // given in turn
  bool hold = false;        // keep questions open until answer()
  std::deque<Closed> open;
};

// Fails the test for a view call off the thread that made the view, which
// plays the window's thread.
class WindowThread {
 public:
  void check() const {
    EXPECT_EQ(std::this_thread::get_id(), thread_) << "a view call off the window's thread";
  }

 private:
  std::thread::id thread_ = std::this_thread::get_id();
};

}  // namespace corvantide::testkit
