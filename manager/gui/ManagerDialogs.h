// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The modal windows the main window puts up: "Select MIDI Device", the
// transfer progress dialog, the backup's file choice and warning, and plain
// message boxes. JuceManagerDialogs shows JUCE windows; tests record.
//
// Message thread only.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "manager/gui/BackupFileDialogs.h"
#include "manager/gui/DeviceChooserDialog.h"
#include "manager/gui/TransferDialog.h"

namespace corvantide {

class ManagerDialogs {
 public:
  virtual ~ManagerDialogs() = default;
  virtual DeviceChooser& deviceChooser() = 0;
  virtual TransferView& transferView() = 0;
  virtual BackupDialogs& backupDialogs() = 0;
  // A message box without a title and with one button.
  virtual void showMessageBox(const juce::String& message) = 0;
  // A question with "Yes" (Return) and "No" (Escape); the answer comes later.
  virtual void askYesNo(const juce::String& message, std::function<void(bool yes)> answered) = 0;
};

class JuceManagerDialogs : public ManagerDialogs {
 public:
  // The windows are centred on the owner and drawn with the look, which
  // outlive this object; cancelPressed reports the transfer's Cancel, and
  // the file dialogs' refusals go to the status line.
  JuceManagerDialogs(juce::Component& owner, juce::LookAndFeel& look, std::function<void()> cancelPressed,
                     StatusLine showStatusMessage);

  DeviceChooser& deviceChooser() override { return deviceChooser_; }
  TransferView& transferView() override { return transfer_; }
  BackupDialogs& backupDialogs() override { return backup_; }
  void showMessageBox(const juce::String& message) override;
  void askYesNo(const juce::String& message, std::function<void(bool yes)> answered) override;

 private:
  juce::Component& owner_;
  juce::LookAndFeel& look_;
  DeviceChooserDialog deviceChooser_;
  TransferDialog transfer_;
  BackupFileDialogs backup_;
};

}  // namespace corvantide
