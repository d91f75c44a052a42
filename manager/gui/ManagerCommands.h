// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application commands of the main window: ids, names, default key
// presses and what each does. The key presses use the command modifier, which
// is Ctrl on Windows and Linux and Cmd on the Mac. Commands without an action
// are registered all the same (their keys do nothing).
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace corvantide {

enum class ManagerAction {
  None,
  Copy,
  Paste,
  Rename,
  NewBank,  // a bank file of the current mode, then Refresh
  Refresh,
  Cut,
  Delete,
  Import,
  Undo,  // the last change of the bank file in the focused browser
  Redo,
  Find,
};

struct ManagerCommand {
  int id;
  const char* name;
  char letter;  // with the command modifier; 0: the Delete key alone
  ManagerAction action;
};

inline constexpr const char* kCommandDescription = "shows the previous demo in the list";
inline constexpr const char* kCommandCategory = "Manager";

// "View" has the same key press as "Paste element"; the paste comes first and
// takes it.
inline constexpr std::array<ManagerCommand, 14> kManagerCommands{{
    {8192, "Copy element", 'C', ManagerAction::Copy},
    {8193, "Paste element", 'V', ManagerAction::Paste},
    {8194, "Rename element", 'R', ManagerAction::Rename},
    {8195, "Undo", 'Z', ManagerAction::Undo},
    {8196, "Redo", 'Y', ManagerAction::Redo},
    {8197, "Load Patch", 'L', ManagerAction::None},
    {8198, "New Bank", 'N', ManagerAction::NewBank},
    {8199, "Search", 'F', ManagerAction::Find},
    {8200, "Reflesh", 'S', ManagerAction::Refresh},
    {8448, "Cut element", 'X', ManagerAction::Cut},
    {8449, "Delete element", 0, ManagerAction::Delete},
    {8960, "Import", 'I', ManagerAction::Import},
    {8961, "View", 'V', ManagerAction::None},
    {8962, "Manager Preference", 'M', ManagerAction::None},
}};

// The command of that id, or none.
const ManagerCommand* findManagerCommand(int id);
// Its default key press.
juce::KeyPress defaultKeyPress(const ManagerCommand& command);
// Its name, description, category and key press as the command manager
// wants them.
void describeCommand(const ManagerCommand& command, juce::ApplicationCommandInfo& info);

}  // namespace corvantide
