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

juce::AudioProcessorEditor* ManagerProcessor::createEditor() {
  // The program has checked its command line before the host made this
  // processor.
  std::vector<std::string> args;
  for (const auto& arg : juce::JUCEApplicationBase::getCommandLineParameterArray())
    args.push_back(arg.toStdString());
  ManagerWindowSetup setup;
  const auto line = readManagerCommandLine(std::move(args));
  giveWindowPorts(setup, line.connection);
  setup.openFiles = line.files;
  setup.usableArea = mainDisplayArea;
  return new ManagerEditor(*this, std::move(setup));
}

}  // namespace corvantide

// The plug-in's entry point, which every JUCE plug-in format calls.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() {
  return new corvantide::ManagerProcessor();
}
