// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/connection/CorvaInfoWrapper.h"

namespace corvantide {
namespace {

// Told newest first. Its lock is re-entrant, so a listener may create or
// destroy listeners while it is told; one destroyed before its turn is not
// told.
using InfoListeners =
    juce::ListenerList<CorvaInfoWrapper, juce::Array<CorvaInfoWrapper*, juce::CriticalSection>>;

InfoListeners& listeners() {
  static InfoListeners list;
  return list;
}

}  // namespace

CorvaInfoWrapper::CorvaInfoWrapper() {
  listeners().add(this);
}

CorvaInfoWrapper::~CorvaInfoWrapper() {
  listeners().remove(this);
}

void CorvaInfoWrapper::notifyBankList(const juce::StringArray& names) {
  listeners().call([&](CorvaInfoWrapper& listener) { listener.bankListReceived(names); });
}

void CorvaInfoWrapper::notifyHardwareInfo(int info) {
  listeners().call([&](CorvaInfoWrapper& listener) { listener.hardwareInfoReceived(info); });
}

}  // namespace corvantide
