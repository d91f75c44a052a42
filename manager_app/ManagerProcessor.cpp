// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager_app/ManagerProcessor.h"

#include "manager/gui/ManagerEditor.h"
#include "manager_app/ManagerCommandLine.h"
#include "manager_app/WindowPorts.h"

namespace corvantide {
namespace {

std::optional<juce::Rectangle<int>> mainDisplayArea() {
  if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    return display->userArea;
  return std::nullopt;
}

}  // namespace

ManagerProcessor::ManagerProcessor()
    : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)) {}

void ManagerProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) {
  buffer.clear();
  midi.clear();
}

juce::AudioProcessorEditor* ManagerProcessor::createEditor() {
  // The program has checked its command line before the host made this
  // processor.
  std::vector<std::string> args;
  for (const auto& arg : juce::JUCEApplicationBase::getCommandLineParameterArray())
    args.push_back(arg.toStdString());
  ManagerWindowSetup setup;
  giveWindowPorts(setup, readManagerCommandLine(std::move(args)).connection);
  setup.usableArea = mainDisplayArea;
  return new ManagerEditor(*this, std::move(setup));
}

}  // namespace corvantide

// The plug-in's entry point, which every JUCE plug-in format calls.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() {
  return new corvantide::ManagerProcessor();
}
