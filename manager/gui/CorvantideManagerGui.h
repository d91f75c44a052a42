#pragma once
// The manager's main window, the processor's editor.
#include <juce_audio_processors/juce_audio_processors.h>

namespace corvantide {

class CorvantideManagerGui final : public juce::AudioProcessorEditor {
 public:
  // The layout's design size; the window opens at 80 % of it.
  static constexpr int kDesignWidth = 1440;
  static constexpr int kDesignHeight = 900;

  explicit CorvantideManagerGui(juce::AudioProcessor& processor);

  void paint(juce::Graphics& g) override;
};

}  // namespace corvantide
