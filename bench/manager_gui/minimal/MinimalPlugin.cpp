// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest JUCE plug-in in JUCE's standalone host: the same silent
// processor as the manager's, and an editor of the manager window's size
// that fills itself with one colour. The launch benchmark measures
// corvantide-manager against it.
#include "program/SilentProcessor.h"

namespace {

class MinimalEditor final : public juce::AudioProcessorEditor {
 public:
  explicit MinimalEditor(juce::AudioProcessor& processor) : juce::AudioProcessorEditor(processor) {
    setOpaque(true);
    setSize(1440, 900);
  }
  void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF17181B)); }
};

class MinimalProcessor final : public corvantide::SilentProcessor {
 public:
  MinimalProcessor() : SilentProcessor("Corvantide Minimal") {}
  juce::AudioProcessorEditor* createEditor() override { return new MinimalEditor(*this); }
};

}  // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() {
  return new MinimalProcessor();
}
