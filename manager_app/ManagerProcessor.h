// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's plug-in processor: silent, it exists so that JUCE's
// standalone host can show the main window as its editor.
#include "program/SilentProcessor.h"

namespace corvantide {

class ManagerProcessor final : public SilentProcessor {
 public:
  static constexpr const char* kName = "Corvantide Manager";

  ManagerProcessor() : SilentProcessor(kName) {}

  juce::AudioProcessorEditor* createEditor() override;
};

}  // namespace corvantide
