/*
 * An audio plug-in with one stereo output that makes no sound: its editor is the manager window,
 * and each block it is given is handed back with both audio and MIDI cleared.
 */
#include "manager/gui/SynthesizerAudioPlugInAudioProcessor.h"

#include "manager/gui/CorvantideManagerGui.h"

namespace corvantide {

SynthesizerAudioPlugInAudioProcessor::SynthesizerAudioPlugInAudioProcessor()
    : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)) {}

void SynthesizerAudioPlugInAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer,
                                                        juce::MidiBuffer& midi) {
  buffer.clear();
  midi.clear();
}

// Each call makes a new editor, which the host then owns.
juce::AudioProcessorEditor* SynthesizerAudioPlugInAudioProcessor::createEditor() {
  return new CorvantideManagerGui(*this);
}

}  // namespace corvantide

// The plug-in's entry point, which every JUCE plug-in format calls.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() {
  return new corvantide::SynthesizerAudioPlugInAudioProcessor();
}
