// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest JUCE plug-in in JUCE's standalone host: silence, and an
// editor of the manager window's size that fills itself with one colour.
// The launch benchmark measures corvantide-manager against it.
#include <juce_audio_processors/juce_audio_processors.h>

namespace {

class MinimalEditor final : public juce::AudioProcessorEditor {
 public:
  explicit MinimalEditor(juce::AudioProcessor& processor) : juce::AudioProcessorEditor(processor) {
    setSize(1440, 900);
  }
  void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF17181B)); }
};

class MinimalProcessor final : public juce::AudioProcessor {
 public:
  MinimalProcessor()
      : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)) {}
  const juce::String getName() const override { return "Corvantide Minimal"; }
  void prepareToPlay(double, int) override {}
  void releaseResources() override {}
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
  bool hasEditor() const override { return true; }
  juce::AudioProcessorEditor* createEditor() override { return new MinimalEditor(*this); }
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

}  // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() {
  return new MinimalProcessor();
}
