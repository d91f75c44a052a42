// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/ManagerCommands.h"

namespace corvantide {

const ManagerCommand* findManagerCommand(int id) {
  // A linear scan of the table: the first entry with the id wins, and an unknown id gives nullptr.
  for (const auto& command : kManagerCommands)
    if (command.id == id) return &command;
  return nullptr;
}

juce::KeyPress defaultKeyPress(const ManagerCommand& command) {
  // A letter of 0 means the plain Delete key with no modifier; every other letter is paired with
  // the command modifier.
  if (command.letter == 0) return juce::KeyPress(juce::KeyPress::deleteKey);
  return juce::KeyPress(command.letter, juce::ModifierKeys::commandModifier, 0);
}

void describeCommand(const ManagerCommand& command, juce::ApplicationCommandInfo& info) {
  // Every command gets the same description and category, and flags of 0.
  info.setInfo(command.name, kCommandDescription, kCommandCategory, 0);
  const juce::KeyPress key = defaultKeyPress(command);
  info.addDefaultKeypress(key.getKeyCode(), key.getModifiers());
}

}  // namespace corvantide
