// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's file chooser: a window with a line of instructions, the file
// list with its name box, and the buttons "New Folder" (save mode), the
// action ("Create", "Open", "Import") and "Cancel". It asks asynchronously:
// the answer reaches a completion callback once, and the window never runs a
// modal loop. Return in the name box or on the action button confirms,
// Escape cancels, Tab moves between the parts. A choice the caller refuses
// keeps the window open with the reason in it, as the rename dialog does.
//
// In save mode with an extension, a name that lacks it gets it; when the
// dialog may replace files, an existing choice is first confirmed with the
// overwrite question ("Overwrite" / "Cancel"; Cancel keeps the chooser open).
// "New Folder" asks for a name and creates the folder in the list's folder,
// refusing empty names, names of 100 characters or more, existing folders.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "manager/data/StatusLine.h"
#include "manager/gui/files/BankFileList.h"
#include "manager/gui/files/BankFileListLook.h"

namespace corvantide {

class BankFileDialog : public juce::DocumentWindow, private juce::FileBrowserListener {
 public:
  using Mode = BankFileList::Mode;

  struct Options {
    juce::String title;
    juce::String instructions;
    juce::String filenameLabel;
    juce::String mask;
    juce::String filterDescription;
    juce::String actionButton;
    juce::File folder;
    Mode mode = Mode::Open;
    juce::String extension;  // save mode: appended to a name that lacks it
    bool askBeforeOverwriting = false;
    // Why a confirmed choice cannot be taken, or empty when it can (given
    // the file as answered, File() for none). A refused choice keeps the
    // dialog open with what was typed, the problem shown in place of the
    // instructions and in the status line.
    std::function<juce::String(const juce::File& chosen)> problemOf;
    StatusLine showStatusMessage;
    int width = 600;
    int height = 500;
  };

  struct Answer {
    bool confirmed = false;
    // Save and single open mode: the typed file (with the extension), or
    // nothing when the name box was empty. Several: the chosen files.
    juce::Array<juce::File> files;
  };
  using Finished = std::function<void(const Answer& answer)>;

  // A chooser that is not on the desktop yet (tests drive it as it is).
  BankFileDialog(Options options, Finished finished);
  ~BankFileDialog() override;

  // Shows a chooser modally on the desktop, centred over `around` (or the
  // screen); it deletes itself once it has answered.
  static void launch(Options options, Finished finished, juce::Component* around = nullptr);

  BankFileList& browser() { return *browser_; }
  juce::TextButton& actionButton() { return actionButton_; }
  juce::TextButton& cancelButton() { return cancelButton_; }
  juce::TextButton& newFolderButton() { return newFolderButton_; }

  // What the buttons do.
  void confirm();
  void cancel();
  void askForNewFolder();
  // The new-folder alert's answer: creates the folder or shows why not.
  void newFolderNamed(const juce::String& typedName);

  // The problem shown in place of the instructions (empty when none).
  const juce::String& shownProblem() const { return problem_; }

  void closeButtonPressed() override;
  bool keyPressed(const juce::KeyPress& key) override;

 private:
  class Content;

  void finish(Answer answer);
  // Shows why the choice was refused; false when there is nothing to refuse.
  bool refused(const Answer& answer);
  void selectionChanged() override {}
  void fileClicked(const juce::File&, const juce::MouseEvent&) override {}
  void fileDoubleClicked(const juce::File&) override { confirm(); }
  void browserRootChanged(const juce::File&) override {}

  Options options_;
  Finished finished_;
  BankFileListLook looks_;
  std::unique_ptr<BankFileList> browser_;
  juce::Label instructions_;
  juce::TextButton actionButton_;
  juce::TextButton cancelButton_;
  juce::TextButton newFolderButton_;
  juce::String problem_;
  bool answered_ = false;
  JUCE_DECLARE_WEAK_REFERENCEABLE(BankFileDialog)
};

}  // namespace corvantide
