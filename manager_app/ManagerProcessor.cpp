// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager_app/ManagerProcessor.h"

#include "manager/gui/ManagerEditor.h"
#include "manager_app/ManagerCommandLine.h"
#include "manager_app/WindowPorts.h"

namespace corvantide {
namespace {

// JUCE keeps the area in its scaled pixels; the window wants them at scale 1.
std::optional<juce::Rectangle<int>> mainDisplayArea() {
  auto& desktop = juce::Desktop::getInstance();
  if (const auto* display = desktop.getDisplays().getPrimaryDisplay())
    return (display->userArea.toFloat() * desktop.getGlobalScaleFactor()).toNearestInt();
  return std::nullopt;
}

// JUCE's standalone host shows the editor in a document window of its own,
// with a title bar and a border that scale with it; a plug-in host's frame
// is the host's affair.
juce::BorderSize<int> hostWindowFrame() {
  if (!juce::JUCEApplicationBase::isStandaloneApp()) return {};
  juce::DocumentWindow window(
      {}, {}, juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
  return window.getContentComponentBorder();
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
  setup.windowFrame = hostWindowFrame();
  return new ManagerEditor(*this, std::move(setup));
}

}  // namespace corvantide

// The plug-in's entry point, which every JUCE plug-in format calls.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() {
  return new corvantide::ManagerProcessor();
}
