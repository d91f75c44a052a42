// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file list of the manager's file chooser: JUCE's file browser with a
// filter of the chooser's mask (described as "corva files"), its name-box
// label, and a way to tell what the user typed.
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvantide {

class BankFileList : public juce::FileBrowserComponent {
 public:
  enum class Mode { Save, Open, OpenMultiple };

  BankFileList(Mode mode, const juce::File& folder, const juce::String& mask,
               const juce::String& filterDescription, const juce::String& filenameLabel);

  Mode mode() const { return mode_; }
  // What the name box holds in save and single open mode (File() when it is
  // empty), or the chosen files when several may be chosen.
  juce::Array<juce::File> chosenFiles() const;
  // The name box, to type into.
  juce::TextEditor* filenameBox() const;

 private:
  Mode mode_;
  juce::WildcardFileFilter filter_;
};

}  // namespace corvantide
