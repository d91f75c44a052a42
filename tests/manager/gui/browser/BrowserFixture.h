// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two patch browsers on scratch folders, over a BankDatManager whose unit
// requests are only written down, with the status line recorded.
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#include "files/PathNames.h"
#include "manager/data/BankArchive.h"
#include "manager/data/BankDatManager.h"
#include "manager/gui/browser/PatchBrowser.h"
#include "manager/gui/browser/PatchBrowserCommands.h"
#include "manager/gui/browser/PatchBrowser_callback.h"
#include "manager/gui/files/ManagerSettingsStore.h"
#include "tests/manager/data/RecordingUnitRequests.h"
#include "tests/manager/data/TestPatches.h"
#include "tests/manager/gui/browser/DesktopSession.h"

namespace corvantide::testkit {

struct RecordingBrowserCallback : PatchBrowser_callback {
  std::vector<std::string> calls;
  void showCutAndDeleteButtons(bool show) override { calls.push_back(show ? "show" : "hide"); }
  void updateModeSelector() override { calls.push_back("mode"); }
  void repaintPanels() override { calls.push_back("repaint"); }
};

// The manager's folders under a scratch folder, created.
struct ScratchFolders {
  ScratchFolder scratch;
  ManagerFolders folders = ManagerFolders::under(scratch.file("Documents"), scratch.file("config"));
  ScratchFolders() { folders.createFolders(); }
};

// A key press as JUCE hands it out: to the focused component first, then to
// each parent until one takes it.
inline bool pressKey(juce::Component& focused, const juce::KeyPress& key) {
  for (auto* c = &focused; c != nullptr; c = c->getParentComponent())
    if (c->keyPressed(key)) return true;
  return false;
}

class BrowserFixture : public testing::Test {
 protected:
  DesktopSession desktop_;
  ScratchFolders scratch_;
  const ManagerFolders& folders = scratch_.folders;
  RecordingUnitRequests unit;
  std::vector<std::string> status;
  StatusLine statusLine = [this](const juce::String& text) { status.push_back(text.toStdString()); };
  // A factory bank outside the bank root: read-only wherever it is shown.
  juce::File factoryBank = singleBank(scratch_.scratch.file("factory/Factory.corva"), {0, 1, 2});
  BankDatManager banks{
      &unit, statusLine,
      FactoryDigests({FactoryDigests::digestOf(pathFromText(factoryBank.getFullPathName().toStdString()))})};
  bool connected = false;
  int bankListRequests = 0;
  RecordingBrowserCallback callback;
  std::unique_ptr<ManagerSettingsStore> settings;

  // The settings are read when the store is made: write files first.
  ManagerSettingsStore& store() {
    if (!settings) settings = std::make_unique<ManagerSettingsStore>(folders);
    return *settings;
  }

  PatchBrowserServices services() {
    PatchBrowserServices s{banks, store()};
    s.showStatusMessage = statusLine;
    s.isUnitConnected = [this] { return connected; };
    s.requestBankList = [this] { ++bankListRequests; };
    s.callback = &callback;
    return s;
  }

  // A single bank file with "p<i>" in each listed slot.
  juce::File singleBank(const juce::File& file, const std::vector<int>& filled) {
    CorvaDat bank;
    for (int i : filled) putPatch(bank, i, "p" + std::to_string(i));
    file.getParentDirectory().createDirectory();
    writeSingleBankFile(bank, file.getFullPathName().toStdString());
    return file;
  }

  juce::File multiBank(const juce::File& file, int filledCount) {
    MultiCorvaDat bank;
    for (int i = 0; i < filledCount; ++i) putMulti(bank, i, "m" + std::to_string(i));
    file.getParentDirectory().createDirectory();
    writeMultiBankFile(bank, file.getFullPathName().toStdString());
    return file;
  }

  std::vector<std::string> namesInFile(const juce::File& file, int count) {
    CorvaDat bank;
    bank.load(file.getFullPathName().toStdString());
    return namesOf(bank, count);
  }

  // The seven lines of the settings file as written.
  juce::StringArray settingsLines() {
    juce::StringArray lines;
    lines.addLines(folders.settingsFile.loadFileAsString());
    lines.removeRange(7, lines.size());
    return lines;
  }

  std::string lastStatus() const { return status.empty() ? std::string() : status.back(); }
};

}  // namespace corvantide::testkit
