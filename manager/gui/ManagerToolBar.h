// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's tool bar: twelve picture buttons across the top, in the
// design space at y 14, 70 high, each at its own x and width. Two icon sets:
// large, with a caption below the picture, for sizes of 90 % and more; small,
// heavier pictures without captions, for 60 % to 80 %.
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

#include "manager/gui/looks/ToolBarButton.h"
#include "manager/gui/looks/VectorImage.h"

namespace corvantide {

enum class ToolButton {
  Size,
  NewSingleBank,
  NewMultiBank,
  Import,
  Rename,
  Cut,
  Copy,
  Paste,
  Delete,
  Backup,
  Restore,
  Refresh
};

struct ToolButtonSpec {
  ToolButton button;
  int x;
  int width;
  const char* tooltip;
  const char* icon;     // the picture's name in both sets
  const char* caption;  // under the large picture
};

inline constexpr int kToolBarY = 14;
inline constexpr int kToolBarHeight = 70;

// Left to right. The tooltips of Cut, Copy and Paste end with a blank.
inline constexpr std::array<ToolButtonSpec, 12> kToolButtons{{
    {ToolButton::Size, 177, 62, "Size - Customize the window size.", "size", "SIZE"},
    {ToolButton::NewSingleBank, 258, 80, "New Single Bank - Create a new single bank.", "newsingle",
     "NEW SINGLE"},
    {ToolButton::NewMultiBank, 334, 80, "New Multi Bank - Create a new multi bank.", "newmulti", "NEW MULTI"},
    {ToolButton::Import, 410, 80, "Import - Browse a new bank to import.", "import", "IMPORT"},
    {ToolButton::Rename, 511, 62, "Rename - Change selected patch name.", "rename", "RENAME"},
    {ToolButton::Cut, 567, 62, "Cut (Ctrl + X) - Cut the highlighted patch(es). ", "cut", "CUT"},
    {ToolButton::Copy, 623, 62, "Copy (Ctrl + C) - Copy the highlighted patch(es). ", "copy", "COPY"},
    {ToolButton::Paste, 679, 62, "Paste (Ctrl + V) - Paste the highlighted patch(es). ", "paste", "PASTE"},
    {ToolButton::Delete, 735, 62, "Delete (Delete) - Delete the highlighted patch(es).", "delete", "DELETE"},
    {ToolButton::Backup, 1007, 62, "Backup Unit - Backup all banks.", "backup", "BACKUP"},
    {ToolButton::Restore, 1063, 62, "Restore Unit - Restore all banks.", "restore", "RESTORE"},
    {ToolButton::Refresh, 1244, 62, "Refresh - Refresh both browsers.", "refresh", "REFRESH"},
}};
static_assert(
    [] {
      for (size_t i = 0; i < kToolButtons.size(); ++i)
        if (static_cast<size_t>(kToolButtons[i].button) != i) return false;
      return true;
    }(),
    "the table is in the order of ToolButton");

class ManagerToolBar {
 public:
  using Pressed = std::function<void(ToolButton)>;

  // Adds the buttons to the parent, in the order above, with the large set.
  ManagerToolBar(juce::Component& parent, VectorImageSet& pictures, Pressed pressed);

  // Switches the pictures; nothing happens when the set is the same.
  void setLargeIcons(bool large);
  bool largeIcons() const { return large_; }

  ToolBarButton& button(ToolButton which) { return *buttons_[static_cast<size_t>(which)]; }

 private:
  void applyIconSet();

  VectorImageSet& pictures_;
  std::array<std::unique_ptr<ToolBarButton>, kToolButtons.size()> buttons_;
  bool large_ = true;
};

}  // namespace corvantide
