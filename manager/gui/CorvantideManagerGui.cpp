#include "manager/gui/CorvantideManagerGui.h"

namespace corvantide {

CorvantideManagerGui::CorvantideManagerGui(juce::AudioProcessor& processor)
    : juce::AudioProcessorEditor(processor) {
  setSize(kDesignWidth * 4 / 5, kDesignHeight * 4 / 5);
}

void CorvantideManagerGui::paint(juce::Graphics& g) {
  g.fillAll(juce::Colours::black);
}

}  // namespace corvantide
