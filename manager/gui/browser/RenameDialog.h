// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rename dialog: the new name of a single patch, or the names of a multi
// and of its upper and lower parts, each checked before anything is renamed.
// It is modal over the main window without a modal loop: the names reach a
// completion callback. Return answers like "    OK    ", Escape like "CANCEL".
//
// "Name parts with Multi Name" makes the part names read-only (grey) and
// derives them from the multi name as it stands at that moment. It is drawn
// in the manager's dialog look.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

#include "manager/data/StatusLine.h"
#include "manager/gui/looks/AlertLookAndFeel.h"

namespace corvantide {

inline constexpr const char* kMultiNameEditor = "Multi Name";
inline constexpr const char* kUpperNameEditor = "Upper Name";
inline constexpr const char* kLowerNameEditor = "Lower Name";
inline constexpr const char* kNamePartsToggle = "Name parts with Multi Name";
inline constexpr const char* kRenameOk = "    OK    ";
inline constexpr const char* kRenameCancel = "CANCEL";
inline constexpr uint32_t kDerivedNameColour = 0xFF808080;

class RenameDialog : public juce::AlertWindow {
 public:
  // The new names; empty when cancelled or when a name failed its check.
  using NamesChosen = std::function<void(const juce::StringArray& names)>;

  // One name (single data) or three (multi, upper, lower).
  RenameDialog(const juce::String& title, const juce::StringArray& currentNames, int maxLength,
               StatusLine showStatusMessage);
  ~RenameDialog() override;

  // Shows the dialog modally over `mainWindow` (or on the desktop); it goes
  // once answered.
  static void askForNames(const juce::StringArray& currentNames, const juce::String& title, int maxLength,
                          juce::Component* mainWindow, StatusLine showStatusMessage, NamesChosen chosen);

  // What the dialog answers for the result of its buttons (1 OK, 0 CANCEL).
  juce::StringArray namesFor(int result) const;
  // "    OK    " (and Return): answers with the names when they pass their
  // checks; otherwise the dialog stays open with the problem shown in it.
  void okPressed();
  // The problem the dialog shows above its editors (empty when none).
  const juce::String& shownProblem() const { return problem_; }
  juce::ToggleButton* namePartsToggle() { return toggle_.get(); }
  void namePartsToggled();

 private:
  class CaretToEndOnLeave;

  juce::StringArray editorNames() const;
  std::optional<juce::String> firstProblem() const;

  AlertLookAndFeel look_;
  int maxLength_;
  bool multi_;
  StatusLine showStatusMessage_;
  std::unique_ptr<juce::ToggleButton> toggle_;
  std::unique_ptr<CaretToEndOnLeave> textListener_;
  juce::String problem_;
};

}  // namespace corvantide
