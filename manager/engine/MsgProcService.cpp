// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide engine and the timer that drives it.
#include <juce_events/juce_events.h>

#include "manager/data/BankDatManager.h"
#include "manager/engine/MsgProc.h"
#include "manager/protocol/SysExLink.h"

namespace corvantide {
namespace {

class MsgProcService : private juce::Timer, private juce::DeletedAtShutdown {
 public:
  MsgProcService() {
    BankDatManager::getInstance().setUnitRequests(&engine);
    startTimer(100);
  }
  ~MsgProcService() override {
    stopTimer();
    BankDatManager::getInstance().setUnitRequests(nullptr);
    clearSingletonInstance();
  }

  MsgProc engine{SysExLink::instance()};

  JUCE_DECLARE_SINGLETON(MsgProcService, false)

 private:
  void timerCallback() override { engine.tick(); }
};

JUCE_IMPLEMENT_SINGLETON(MsgProcService)

}  // namespace

MsgProc& MsgProc::instance() {
  // The link first: things deleted at shutdown go in reverse order of
  // creation, so the link outlives the engine that posts into it.
  SysExLink::instance();
  return MsgProcService::getInstance()->engine;
}

}  // namespace corvantide
