// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plug-in processor that exists only to show its editor in JUCE's
// standalone host: no parameters, one program, no MIDI, silence on its one
// stereo output. A program's processor names itself and makes its editor.
#include <juce_audio_processors/juce_audio_processors.h>

namespace corvantide {

class SilentProcessor : public juce::AudioProcessor {
 public:
  explicit SilentProcessor(juce::String name)
      : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)),
        name_(std::move(name)) {}

  const juce::String getName() const override { return name_; }
  void prepareToPlay(double, int) override {}
  void releaseResources() override {}
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override {
    buffer.clear();
    midi.clear();
  }

  bool hasEditor() const override { return true; }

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

 private:
  juce::String name_;
};

}  // namespace corvantide
