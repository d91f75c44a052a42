// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide link and the timer that drives its queue.
#include <juce_events/juce_events.h>

#include "manager/protocol/SysExLink.h"

namespace corvantide {
namespace {

// Deleted with JUCE's other singletons at shutdown, so the timer stops while
// the message manager still exists.
class SysExLinkService : private juce::Timer, private juce::DeletedAtShutdown {
 public:
  SysExLinkService() : last_(juce::Time::getMillisecondCounter()) { startTimer(100); }
  ~SysExLinkService() override {
    stopTimer();
    clearSingletonInstance();
  }

  SysExLink link;

  JUCE_DECLARE_SINGLETON(SysExLinkService, false)

 private:
  // The countdowns run on measured time, so a late timer does not stretch
  // the time-outs.
  void timerCallback() override {
    const juce::uint32 now = juce::Time::getMillisecondCounter();
    link.queue().tick(static_cast<int>(now - last_));
    last_ = now;
  }

  juce::uint32 last_;
};

JUCE_IMPLEMENT_SINGLETON(SysExLinkService)

}  // namespace

SysExLink& SysExLink::instance() {
  return SysExLinkService::getInstance()->link;
}

}  // namespace corvantide
