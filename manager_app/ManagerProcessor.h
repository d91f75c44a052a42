// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's plug-in processor: no parameters, silence on its one output
// bus. It exists so that JUCE's standalone host can show the main window as
// its editor.
#include <juce_audio_processors/juce_audio_processors.h>

namespace corvantide {

class ManagerProcessor final : public juce::AudioProcessor {
 public:
  static constexpr const char* kName = "Corvantide Manager";

  ManagerProcessor();

  const juce::String getName() const override { return kName; }
  void prepareToPlay(double, int) override {}
  void releaseResources() override {}
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

  bool hasEditor() const override { return true; }
  juce::AudioProcessorEditor* createEditor() override;

  bool acceptsMidi() const override { return false; }
  bool producesMidi() const override { return false; }
  double getTailLengthSeconds() const override { return 0.0; }

  int getNumPrograms() override { return 1; }
  int getCurrentProgram() override { return 0; }
  void setCurrentProgram(int) override {}
  const juce::String getProgramName(int) override { return {}; }
  void changeProgramName(int, const juce::String&) override {}

  void getStateInformation(juce::MemoryBlock&) override {}
  void setStateInformation(const void*, int) override {}
};

}  // namespace corvantide
