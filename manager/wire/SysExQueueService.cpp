// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide queue and the timer that drives it.
#include <juce_events/juce_events.h>

#include "manager/wire/SysExMessageQueue.h"

namespace corvantide {
namespace {

// Deleted with JUCE's other singletons at shutdown, so the timer stops while
// the message manager still exists.
class SysExQueueService : private juce::Timer, private juce::DeletedAtShutdown {
 public:
  SysExQueueService() : last_(juce::Time::getMillisecondCounter()) { startTimer(100); }
  ~SysExQueueService() override {
    stopTimer();
    clearSingletonInstance();
  }

  SysExMessageQueue queue;

  JUCE_DECLARE_SINGLETON(SysExQueueService, false)

 private:
  // The countdowns run on measured time, so a late timer does not stretch
  // the time-outs.
  void timerCallback() override {
    const juce::uint32 now = juce::Time::getMillisecondCounter();
    queue.tick(static_cast<int>(now - last_));
    last_ = now;
  }

  juce::uint32 last_;
};

JUCE_IMPLEMENT_SINGLETON(SysExQueueService)

}  // namespace

SysExMessageQueue& SysExMessageQueue::instance() {
  return SysExQueueService::getInstance()->queue;
}

}  // namespace corvantide
