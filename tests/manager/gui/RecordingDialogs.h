// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's modal windows, answered by the test: each question waits in a
// list until the test answers it, and message boxes are written down.
#include <optional>
#include <string>
#include <vector>

#include "manager/gui/ManagerDialogs.h"
#include "tests/manager/engine/RecordingTransferView.h"

namespace corvantide::testkit {

class RecordingDialogs : public ManagerDialogs, private DeviceChooser, private BackupDialogs {
 public:
  DeviceChooser& deviceChooser() override { return *this; }
  TransferView& transferView() override { return transfer; }
  BackupDialogs& backupDialogs() override { return *this; }
  void showMessageBox(const juce::String& message) override { messageBoxes.push_back(message.toStdString()); }
  void askYesNo(const juce::String& message, std::function<void(bool)> answered) override {
    asked.push_back(message.toStdString());
    yesNoAnswers.push_back(std::move(answered));
  }

  // The questions asked so far, and the answers waiting to be given.
  std::vector<std::string> asked;
  std::vector<DeviceChooser::Chosen> deviceAnswers;
  std::vector<PathChosen> pathAnswers;
  std::vector<Confirmed> confirmAnswers;
  std::vector<std::function<void(bool)>> yesNoAnswers;
  std::vector<DeviceChoice> offered;
  std::vector<BackupFileChoice> fileChoices;

  std::vector<std::string> messageBoxes;
  RecordingTransferView transfer;

 private:
  void choose(const DeviceChoice& choice, Chosen chosen) override {
    asked.push_back("device");
    offered.push_back(choice);
    deviceAnswers.push_back(std::move(chosen));
  }
  void chooseNewBackup(const BackupFileChoice& choice, PathChosen chosen) override {
    asked.push_back("new backup");
    fileChoices.push_back(choice);
    pathAnswers.push_back(std::move(chosen));
  }
  void chooseExistingBackup(const BackupFileChoice& choice, PathChosen chosen) override {
    asked.push_back("existing backup");
    fileChoices.push_back(choice);
    pathAnswers.push_back(std::move(chosen));
  }
  void confirm(const BackupWarning& warning, Confirmed confirmed) override {
    asked.push_back(warning.title.toStdString());
    confirmAnswers.push_back(std::move(confirmed));
  }
};

}  // namespace corvantide::testkit
