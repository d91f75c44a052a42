// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The backup's questions in the window: the file to write (the manager's
// create dialog, which asks before it replaces a backup) or to read (its open
// dialog), and the "WARNING!" confirmation before a restore, a modal alert
// whose "YES" answers Return and "NO" Escape.
#include <juce_gui_basics/juce_gui_basics.h>

#include "manager/data/StatusLine.h"
#include "manager/engine/BackupRestore.h"

namespace corvantide {

class BackupFileDialogs : public BackupDialogs {
 public:
  // The dialogs are centred on the owner and the alert drawn with the look;
  // both outlive this object. Refused names go to the status line.
  BackupFileDialogs(juce::Component& owner, juce::LookAndFeel& look, StatusLine showStatusMessage)
      : owner_(owner), look_(look), showStatusMessage_(std::move(showStatusMessage)) {}

  void chooseNewBackup(const BackupFileChoice& choice, PathChosen chosen) override;
  void chooseExistingBackup(const BackupFileChoice& choice, PathChosen chosen) override;
  void confirm(const BackupWarning& warning, Confirmed confirmed) override;

 private:
  juce::Component& owner_;
  juce::LookAndFeel& look_;
  StatusLine showStatusMessage_;
};

}  // namespace corvantide
