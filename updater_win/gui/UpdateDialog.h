// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows-style update window's controls, top to bottom: the version
// label 1036, steps 1 and 2, the path box 1025 with "Details..." (what the
// package holds, in a box) and "SELECT DAT FILE" 1010, step 4 with the whole
// run's progress, the progress bar 1008, the counter 1038 and "START UPDATE"
// 1021, the warning 1033, step 5 and the note 1037 (hidden at start), on the
// background picture, in a fixed 768 x 405 window.
//
// Keyboard: Tab moves between the path box and the buttons, Space or Return
// presses the focused button, Return elsewhere presses the default button
// "SELECT DAT FILE", Escape closes the window, F1 opens the About box and
// Alt+Space the window menu. A .dat file dropped on the window is chosen as
// "SELECT DAT FILE" would choose it.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <string_view>

#include "updater_widgets/DarkButton.h"
#include "updater_widgets/PercentBar.h"

namespace corvantide {

class UpdateDialog final : public juce::Component, public juce::FileDragAndDropTarget {
 public:
  // The window menu's About entry.
  static constexpr int kAboutCommand = 16;
  static constexpr int kCloseCommand = 1;

  // What the user asks of the window; set by its owner.
  std::function<void()> onSelectFile;
  std::function<void()> onStartUpdate;
  std::function<void()> onDetails;
  std::function<void()> onAbout;
  std::function<void()> onClose;
  std::function<void(const std::string& path)> onFileDropped;

  UpdateDialog();

  void setVersionLabel(const std::string& text);
  void setPath(const std::string& text);
  void setProgress(int percent);
  void setCounter(const std::string& text);
  void setOverallProgress(const std::string& text);
  void showNote(std::string_view text);
  void hideNote();
  // Gives the keyboard focus to SELECT DAT FILE, or START UPDATE, or (both
  // disabled during an update) Details... or the window menu button, so that
  // keys keep working when a box closes or the focused button is disabled.
  void focusSensibleControl();
  void enableSelectFile(bool enabled);
  void enableStartUpdate(bool enabled);
  void enableDetails(bool enabled);

  // The window menu at the menu button: Close, a separator and
  // "About Corvantide Updater...".
  void showWindowMenu();

  void paint(juce::Graphics& g) override;
  void resized() override;
  bool keyPressed(const juce::KeyPress& key) override;
  bool isInterestedInFileDrag(const juce::StringArray& files) override;
  void filesDropped(const juce::StringArray& files, int x, int y) override;

  // The controls, for tests.
  juce::Label& versionLabel() { return version_; }
  juce::TextEditor& pathBox() { return path_; }
  juce::TextEditor& counter() { return counter_; }
  juce::Label& note() { return note_; }
  juce::Label& warning() { return warning_; }
  DarkButton& selectFileButton() { return selectFile_; }
  DarkButton& startUpdateButton() { return startUpdate_; }
  DarkButton& detailsButton() { return details_; }
  juce::Label& overallProgress() { return overall_; }
  DarkButton& menuButton() { return menu_; }
  PercentBar& progressBar() { return progress_; }
  // Every label's text, top to bottom.
  juce::StringArray labelTexts() const;

 private:
  void enable(DarkButton& button, bool enabled);
  juce::Label version_;
  juce::Label step1_, connect_;
  juce::Label step2_, powerUp_, release_;
  juce::TextEditor path_;
  DarkButton details_;
  DarkButton selectFile_;
  juce::Label step4_, updateProgress_, overall_;
  PercentBar progress_;
  juce::TextEditor counter_;
  DarkButton startUpdate_;
  juce::Label warning_;
  juce::Label step5_, reboot_;
  juce::Label note_;
  DarkButton menu_;
};

}  // namespace corvantide
