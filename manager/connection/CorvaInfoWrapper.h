// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Listeners for what the unit says about itself: its bank names, its edition
// and firmware version. Every listener is on one process-wide list from its
// construction to its destruction; the list is told newest first.
#include <juce_core/juce_core.h>

namespace corvantide {

class CorvaInfoWrapper {
 public:
  CorvaInfoWrapper();
  virtual ~CorvaInfoWrapper();
  CorvaInfoWrapper(const CorvaInfoWrapper&) = delete;
  CorvaInfoWrapper& operator=(const CorvaInfoWrapper&) = delete;

  virtual void bankListReceived(const juce::StringArray& names) = 0;
  // edition * 65536 + the 16-bit firmware version.
  virtual void hardwareInfoReceived(int info) = 0;

  // Tell every listener, the most recently created first.
  static void notifyBankList(const juce::StringArray& names);
  static void notifyHardwareInfo(int info);

  static constexpr int packHardwareInfo(int edition, int version) {
    return edition * 65536 + (version & 0xFFFF);
  }
  static constexpr int editionOf(int info) { return info >> 16; }
  static constexpr int versionOf(int info) { return info & 0xFFFF; }
};

}  // namespace corvantide
