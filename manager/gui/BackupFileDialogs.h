#pragma once
// The backup's questions in the window: the file to write or to read, and
// the "WARNING!" confirmation before a restore. The file choice is JUCE's own
// file chooser (never the system's, so that it looks and behaves the same
// everywhere); the confirmation is a modal alert whose "YES" answers Return
// and "NO" Escape.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "manager/link/BackupRestore.h"

namespace corvantide {

class BackupFileDialogs : public BackupDialogs {
 public:
  // The dialogs are centred on the owner and drawn with the look; both
  // outlive this object.
  BackupFileDialogs(juce::Component& owner, juce::LookAndFeel& look) : owner_(owner), look_(look) {}

  void chooseNewBackup(const BackupFileChoice& choice, PathChosen chosen) override;
  void chooseExistingBackup(const BackupFileChoice& choice, PathChosen chosen) override;
  void confirm(const BackupWarning& warning, Confirmed confirmed) override;

 private:
  void launch(const BackupFileChoice& choice, int flags, PathChosen chosen);

  juce::Component& owner_;
  juce::LookAndFeel& look_;
  std::unique_ptr<juce::FileChooser> chooser_;
};

}  // namespace corvantide
