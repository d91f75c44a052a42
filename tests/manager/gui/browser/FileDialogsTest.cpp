// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs without a desktop: the chooser driven as a component, and
// what each dialog makes of its answer (refusals, extension, import).
#include <gtest/gtest.h>

#include <filesystem>

#include "manager/gui/files/BankImport.h"
#include "manager/gui/files/FileChoiceRules.h"
#include "manager/gui/files/FileDialogs.h"
#include "manager/gui/files/FileTexts.h"
#include "tests/manager/gui/browser/BrowserFixture.h"

namespace corvantide {
namespace {

using Strings = std::vector<std::string>;
using Answer = BankFileDialog::Answer;

// Fixture for the answer handlers and the chooser; confirmed builds a confirmed answer holding one
// file in the user folder.
class FileDialogs : public testkit::BrowserFixture {
 protected:
  juce::File folder = folders.user;

  Answer confirmed(const juce::String& name) { return {true, {folder.getChildFile(name)}}; }
};

// withExtension adds .corva only when it is missing, so Pads and Pads.corva give the same file;
// the clash with Lead.corva is found after that, so both spellings are refused.
TEST_F(FileDialogs, ANewBankGetsItsExtensionAndNeverReplacesABank) {
  // A bank already in the folder, for the refusal cases.
  singleBank(folder.getChildFile("Lead.corva"), {0});
  const auto chosen = [&](const juce::String& typed, bool mayReplace) {
    const auto file = withExtension(folder.getChildFile(typed), folder, ".corva");
    return answerNewFile({true, {file}}, mayReplace, statusLine);
  };
  EXPECT_EQ(chosen("Pads", false), folder.getChildFile("Pads.corva"));
  EXPECT_EQ(chosen("Pads.corva", false), folder.getChildFile("Pads.corva"));
  EXPECT_TRUE(status.empty());
  EXPECT_EQ(chosen("Lead", false), juce::File());
  EXPECT_EQ(chosen("Lead.corva", false), juce::File());
  EXPECT_EQ(status, (Strings{filetexts::kNameAlreadyUsed, filetexts::kNameAlreadyUsed}));
  status.clear();
  // A backup may replace its file (after the overwrite question).
  EXPECT_EQ(chosen("Lead", true), folder.getChildFile("Lead.corva"));
  // A confirmed answer without a file posts kSaveWithoutName, while a cancelled one returns an
  // empty File without any message, which is why status holds a single entry.
  EXPECT_EQ(answerNewFile({true, {}}, false, statusLine), juce::File());
  EXPECT_EQ(answerNewFile({false, {}}, false, statusLine), juce::File());
  EXPECT_EQ(status, Strings{filetexts::kSaveWithoutName});
}

// An existing file is returned as it is; a confirmed answer without a file, a missing name and a
// folder are each refused, the folder with the same text as a missing file.
TEST_F(FileDialogs, OpenRefusesNothingAndMissingFiles) {
  const auto there = singleBank(folder.getChildFile("There.corvabackup"), {0});
  EXPECT_EQ(answerExistingFile(confirmed("There.corvabackup"), statusLine), there);
  EXPECT_EQ(answerExistingFile({true, {}}, statusLine), juce::File());
  EXPECT_EQ(answerExistingFile(confirmed("Gone.corvabackup"), statusLine), juce::File());
  EXPECT_EQ(answerExistingFile({true, {folders.packs}}, statusLine), juce::File());
  EXPECT_EQ(status, (Strings{filetexts::kOpenWithoutName, filetexts::kOpenMissing, filetexts::kOpenMissing}));
}

TEST_F(FileDialogs, NewFolderRefusesEmptyLongAndExistingNames) {
  struct Case {
    juce::String typed;
    const char* problem;
  };
  // Blank-only input counts as empty, 99 characters pass and 100 are refused as too long, and a
  // name already present under bankRoot is refused; an empty problem text means accepted.
  const Case cases[] = {{"", filetexts::kFolderNameEmpty},
                        {"   ", filetexts::kFolderNameEmpty},
                        {juce::String::repeatedString("x", 99), ""},
                        {juce::String::repeatedString("x", 100), filetexts::kFolderNameTooLong},
                        {"Packs", filetexts::kFolderExists},
                        {"Live Set", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(checkNewFolder(folders.bankRoot, c.typed).problem, c.problem) << c.typed;
  // Colon and question mark are dropped from the folder name, leaving Live Set, and
  // createNewFolder answers with an empty string when it succeeds.
  const auto check = checkNewFolder(folders.bankRoot, "Live: Set?");
  EXPECT_EQ(check.folder.getFileName(), "Live Set");
  EXPECT_EQ(createNewFolder(check.folder), "");
  EXPECT_TRUE(check.folder.isDirectory());
  // A plain file takes the name, so the folder cannot be made and kFolderNotCreated comes back.
  folders.bankRoot.getChildFile("plain").replaceWithText("x");
  EXPECT_EQ(createNewFolder(checkNewFolder(folders.bankRoot, "plain").folder), filetexts::kFolderNotCreated);
  EXPECT_EQ(overwriteQuestion(folder.getChildFile("unit.corvabackup")),
            "There's already a file called: unit.corvabackup\n\nAre you sure you want to overwrite it?");
}

TEST_F(FileDialogs, ImportCopiesOnlyBanksTheBrowsersCanRead) {
  // Four candidates to be refused or copied: seeded random bytes, an empty multi file, an
  // oversized file and a readable bank.
  const auto downloads = scratch_.scratch.file("Downloads");
  downloads.createDirectory();
  juce::MemoryBlock noise(5000);
  // A fixed seed gives the same bytes on every run.
  juce::Random random(7);
  random.fillBitsRandomly(noise.getData(), noise.getSize());
  const auto damaged = downloads.getChildFile("damaged.corva");
  damaged.replaceWithData(noise.getData(), noise.getSize());
  const auto empty = downloads.getChildFile("empty.corvamulti");
  empty.create();
  const auto huge = downloads.getChildFile("huge.corva");
  huge.create();
  // resize_file makes the empty file 20 MiB long without writing any bank content; the added bytes
  // are zeros.
  std::filesystem::resize_file(huge.getFullPathName().toStdString(), 20 * 1024 * 1024);
  const auto good = singleBank(downloads.getChildFile("Good.corva"), {0});

  // Only Good.corva is counted and copied into packs.
  EXPECT_EQ(importBanks({damaged, empty, huge, good}, store(), statusLine), 1);
  EXPECT_TRUE(folders.packs.getChildFile("Good.corva").existsAsFile());
  // All three refusals end up in the last status line, which names each file followed by a
  // parenthesis and begins with damaged.corva.
  for (const auto& name : {"damaged.corva", "empty.corvamulti", "huge.corva"}) {
    EXPECT_FALSE(folders.packs.getChildFile(name).exists()) << name;
    EXPECT_NE(status.back().find(std::string(name) + " ("), std::string::npos) << status.back();
  }
  EXPECT_TRUE(status.back().starts_with("Not imported, not a readable bank file: damaged.corva ("));
}

TEST_F(FileDialogs, ImportCopiesIntoPacksOnceAndRemembersTheFolder) {
  const auto downloads = scratch_.scratch.file("Downloads");
  const auto pads = singleBank(downloads.getChildFile("Pads.corva"), {0});
  const auto multis = multiBank(downloads.getChildFile("Stacks.corvamulti"), 2);
  singleBank(folders.packs.getChildFile("Old.corva"), {0, 1});
  const auto old = singleBank(downloads.getChildFile("Old.corva"), {0});
  auto& settings = store();

  // An empty list, a missing file and a folder each import nothing and leave the remembered import
  // folder unset.
  EXPECT_EQ(importBanks({}, settings, statusLine), 0);
  EXPECT_EQ(importBanks({downloads.getChildFile("gone.corva")}, settings, statusLine), 0);
  EXPECT_EQ(importBanks({downloads}, settings, statusLine), 0);
  EXPECT_EQ(status, (Strings{filetexts::kOpenWithoutName, filetexts::kOpenMissing, filetexts::kOpenMissing}));
  EXPECT_EQ(settings.values().importFolder, "");
  status.clear();

  // Old.corva is already in packs, so it is reported and skipped; the count of 2 covers Pads and
  // Stacks, and the existing Old.corva keeps its two patches rather than the downloaded single
  // one.
  EXPECT_EQ(importBanks({pads, old, multis}, settings, statusLine), 2);
  EXPECT_EQ(status,
            (Strings{filetexts::kImportCompleted, filetexts::kAlreadyImported, filetexts::kImportCompleted}));
  EXPECT_TRUE(folders.packs.getChildFile("Pads.corva").hasIdenticalContentTo(pads));
  EXPECT_TRUE(folders.packs.getChildFile("Stacks.corvamulti").hasIdenticalContentTo(multis));
  EXPECT_EQ(namesInFile(folders.packs.getChildFile("Old.corva"), 2), (Strings{"p0", "p1"}));
  // After a successful import the source folder is written to the settings file, at index 5 of its
  // lines, and becomes the chooser's start folder; once that folder is gone the start falls back
  // to packs.
  EXPECT_EQ(settingsLines()[5], downloads.getFullPathName());
  EXPECT_EQ(importStartFolder(settings), downloads);
  downloads.deleteRecursively();
  EXPECT_EQ(importStartFolder(settings), folders.packs);
}

TEST_F(FileDialogs, ChooserAnswersWhatWasTypedOrNothing) {
  std::vector<Answer> answers;
  auto options =
      newFileOptions({"New Single Bank", "Name it.", "New Bank Name:", "*.corva", folder}, ".corva", false);
  BankFileDialog box(options, [&](const Answer& a) { answers.push_back(a); });
  // Size and button text come from the options, with Create on the action button and the
  // new-folder button shown.
  EXPECT_EQ(box.getWidth(), 600);
  EXPECT_EQ(box.getHeight(), 500);
  EXPECT_EQ(box.actionButton().getButtonText(), "Create");
  EXPECT_TRUE(box.newFolderButton().isVisible());
  ASSERT_NE(box.browser().filenameBox(), nullptr);
  box.browser().filenameBox()->setText("Strings");
  // Typing Strings and confirming answers with Strings.corva in the folder, the extension added by
  // the dialog.
  box.confirm();
  box.cancel();  // answered already: nothing more
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].confirmed);
  ASSERT_EQ(answers[0].files.size(), 1);
  EXPECT_EQ(answers[0].files[0], folder.getChildFile("Strings.corva"));

  BankFileDialog empty(options, [&](const Answer& a) { answers.push_back(a); });
  // triggerClick only posts the click to the message queue, so the loop has to run before the
  // answer arrives; an empty filename box gives a confirmed answer with no files.
  empty.actionButton().triggerClick();
  juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[1].confirmed);
  EXPECT_TRUE(answers[1].files.isEmpty());

  BankFileDialog escaped(options, [&](const Answer& a) { answers.push_back(a); });
  // Escape is consumed by the dialog and answers as not confirmed.
  EXPECT_TRUE(escaped.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_FALSE(answers[2].confirmed);
}

TEST_F(FileDialogs, ImportChooserTakesSeveralBanks) {
  // A fresh store has no import folder remembered, so the chooser starts in packs.
  auto options = importOptions(store());
  EXPECT_EQ(options.title, "Import Bank");
  EXPECT_EQ(options.mask, "*.corva;*.corvamulti");
  EXPECT_EQ(options.filenameLabel, "Bank to Import:");
  EXPECT_EQ(options.instructions, "Choose one or more banks (.corva & .corvamulti) to import.");
  EXPECT_EQ(options.actionButton, "Import");
  EXPECT_EQ(options.folder, folders.packs);
  EXPECT_EQ(options.width, 600);
  EXPECT_EQ(options.height, 500);
  // An empty callback is enough, since nothing is answered here; importing shows no new-folder
  // button and a filename box that cannot be typed into.
  BankFileDialog box(options, {});
  EXPECT_FALSE(box.newFolderButton().isVisible());
  EXPECT_TRUE(box.browser().filenameBox()->isReadOnly());
  EXPECT_TRUE(box.browser().chosenFiles().isEmpty());
}

}  // namespace
}  // namespace corvantide

namespace corvantide {
namespace {

// The alerts the chooser opens, found as the modal component of the moment.
class ChooserAlerts : public testkit::BrowserFixture {
 protected:
  juce::File folder = folders.user;

  // Runs the message loop for 100 ms so posted clicks happen and alerts open or close before the
  // next check.
  static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil(100); }

  // nullptr when nothing modal is showing or when the modal component is not an alert.
  static juce::AlertWindow* alert() {
    return dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
  }

  // Texts of the alert's TextButton children, in child order.
  static juce::StringArray buttons(juce::AlertWindow& window) {
    juce::StringArray texts;
    for (auto* child : window.getChildren())
      if (auto* b = dynamic_cast<juce::TextButton*>(child)) texts.add(b->getButtonText());
    return texts;
  }

  // Clicks every button with that text, then settles, because triggerClick runs the click later.
  static void press(juce::AlertWindow& window, const juce::String& text) {
    for (auto* child : window.getChildren())
      if (auto* b = dynamic_cast<juce::TextButton*>(child); b != nullptr && b->getButtonText() == text)
        b->triggerClick();
    settle();
  }
};

TEST_F(ChooserAlerts, NewFolderAsksForANameAndRefusesAnExistingOne) {
  // The new-folder button opens a modal alert asking for a name, prefilled with New Folder.
  auto options =
      newFileOptions({"Backup Unit", "", "New Backup Name:", "*.corvabackup", folder}, "corvabackup", true);
  BankFileDialog box(options, {});
  box.newFolderButton().triggerClick();
  settle();
  auto* ask = alert();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->getName(), "New Folder");
  EXPECT_EQ(ask->getTextEditorContents("Folder Name"), "New Folder");
  EXPECT_EQ(buttons(*ask), (juce::StringArray{"Create Folder", "Cancel"}));
  ask->getTextEditor("Folder Name")->setText("Sets");
  // Creating Sets makes the folder and closes the alert.
  press(*ask, "Create Folder");
  EXPECT_TRUE(folder.getChildFile("Sets").isDirectory());
  EXPECT_EQ(alert(), nullptr);

  // The second request for Sets meets the existing folder: the name alert closes and a refusal
  // with only OK takes its place, titled like the question.
  box.askForNewFolder();
  settle();
  ask = alert();
  ASSERT_NE(ask, nullptr);
  ask->getTextEditor("Folder Name")->setText("Sets");
  press(*ask, "Create Folder");
  auto* refusal = alert();
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(refusal->getName(), "New Folder");
  EXPECT_EQ(buttons(*refusal), juce::StringArray{"OK"});
  press(*refusal, "OK");
  EXPECT_EQ(alert(), nullptr);
}

TEST_F(ChooserAlerts, ReplacingAFileIsAskedFirst) {
  // An existing unit.corvabackup with known content, so the test can see whether the dialog writes
  // to it.
  const auto existing = folder.getChildFile("unit.corvabackup");
  existing.replaceWithText("old");
  std::vector<BankFileDialog::Answer> answers;
  auto options =
      newFileOptions({"Backup Unit", "", "New Backup Name:", "*.corvabackup", folder}, "corvabackup", true);
  BankFileDialog box(options, [&](const auto& a) { answers.push_back(a); });
  // unit is typed without an extension; the dialog adds corvabackup and finds the clash.
  box.browser().filenameBox()->setText("unit");
  box.confirm();
  settle();
  auto* question = alert();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->getName(), "File already exists");
  EXPECT_EQ(buttons(*question), (juce::StringArray{"Overwrite", "Cancel"}));
  // Cancel sends no answer and the dialog can be confirmed again.
  press(*question, "Cancel");
  EXPECT_TRUE(answers.empty());

  box.confirm();
  settle();
  ASSERT_NE(alert(), nullptr);
  // Overwrite answers with the existing file, but the dialog itself leaves its content as it was.
  press(*alert(), "Overwrite");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].files, juce::Array<juce::File>{existing});
  EXPECT_EQ(existing.loadFileAsString(), "old");
}

}  // namespace
}  // namespace corvantide
