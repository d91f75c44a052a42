// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the manager's other threads reach the message thread, where the views,
// the transfer engine and the main window live. The MIDI input thread, the
// watchdog, the port-reopen worker and the recovery wait post their calls
// through one function: JUCE's message loop in the programs, a list the test
// runs by hand in tests.
#include <juce_events/juce_events.h>

#include <functional>

namespace corvantide {

using PostToMessageThread = std::function<void(std::function<void()> call)>;

// JUCE's message loop. A call posted while there is none is dropped.
PostToMessageThread juceMessageThread();

// The calls an owner posts for itself: each reaches the owner on the message
// thread only if the owner still exists then. A member of its owner; the
// weak reference it hands out is made when it is (JUCE makes a weak
// reference's shared part on first use, which must not happen on two threads
// at once), so posting is safe from any thread.
template <typename Owner>
class MessageThreadCalls {
 public:
  MessageThreadCalls(Owner& owner, PostToMessageThread post)
      : owner_(owner), post_(std::move(post)), self_(this) {}
  MessageThreadCalls(const MessageThreadCalls&) = delete;
  MessageThreadCalls& operator=(const MessageThreadCalls&) = delete;

  // Any thread.
  void post(std::function<void(Owner&)> call) const {
    post_([self = self_, call = std::move(call)] {
      if (const MessageThreadCalls* calls = self.get()) call(calls->owner_);
    });
  }
  const PostToMessageThread& poster() const { return post_; }

 private:
  Owner& owner_;
  PostToMessageThread post_;
  JUCE_DECLARE_WEAK_REFERENCEABLE(MessageThreadCalls)
  const juce::WeakReference<MessageThreadCalls> self_;
};

}  // namespace corvantide
