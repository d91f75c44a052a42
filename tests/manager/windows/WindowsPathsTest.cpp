// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: bank files, backups and the settings file under paths as Windows
// writes them (drive letters, backslashes, forward slashes, names beyond
// ASCII), each replaced whole over the file that is there.
#include <gtest/gtest.h>

#include "files/FileLock.h"
#include "files/FileReplacement.h"
#include "files/PathNames.h"
#include "manager/data/BankArchive.h"
#include "manager/data/BankFileChange.h"
#include "manager/data/FactoryDigests.h"
#include "manager/data/ManagerSettings.h"
#include "tests/manager/data/TestPatches.h"

namespace corvantide {
namespace {

// The scratch folder's own path starts with a drive letter; the bank folder
// beneath it has a name beyond ASCII, as a user's folders often do.
struct WindowsFolder : testkit::ScratchFolder {
  WindowsFolder() { banks.createDirectory(); }
  juce::File banks = folder().getChildFile(juce::String::fromUTF8("B\xC3\xA4nke \xC3\xA9t\xC3\xA9"));
};

struct Spelling {
  const char* name;
  juce::String (*spell)(const juce::File&);
};

const Spelling kSpellings[] = {
    {"Backslashes", [](const juce::File& f) { return f.getFullPathName(); }},
    {"ForwardSlashes", [](const juce::File& f) { return f.getFullPathName().replaceCharacter('\\', '/'); }},
};

class WindowsPaths : public ::testing::TestWithParam<Spelling> {
 protected:
  std::string spelled(const juce::File& file) const { return GetParam().spell(file).toStdString(); }
  WindowsFolder scratch;
};

TEST_P(WindowsPaths, ABankFileIsReplacedWholeOverTheOneThere) {
  const juce::File file = scratch.banks.getChildFile("user.corva");
  ASSERT_EQ(file.getFullPathName().substring(1, 3), ":\\");
  const std::string path = spelled(file);
  ASSERT_TRUE(createEmptyBankFile(path));

  CorvaDat bank;
  bank.load(path);
  testkit::putPatch(bank, 3, "Brass");  // rewrites the file
  testkit::putPatch(bank, 7, "Pad");
  CorvaDat again;
  again.load(path);
  EXPECT_EQ(again.getName(3), "Brass");
  EXPECT_EQ(again.getName(7), "Pad");
  EXPECT_EQ(scratch.banks.getNumberOfChildFiles(juce::File::findFiles, "*"), 1) << "no temporary file left";
}

TEST_P(WindowsPaths, FactoryBanksAreRecognisedByTheirContent) {
  const juce::File file = scratch.banks.getChildFile("factory.corva");
  ASSERT_TRUE(createEmptyBankFile(spelled(file)));
  const FactoryDigests digests({FactoryDigests::digestOf(pathFromText(spelled(file)))});
  EXPECT_TRUE(digests.isFactoryFile(pathFromText(spelled(file))));
}

TEST_P(WindowsPaths, SettingsKeepPathsThatExist) {
  ManagerSettings settings;
  settings.scaleChoice = 4;
  const juce::File bankFile = scratch.banks.getChildFile("a.corva");
  ASSERT_TRUE(bankFile.replaceWithText("x"));
  settings.singleBankFile[1] = GetParam().spell(bankFile);
  settings.importFolder = GetParam().spell(scratch.banks);
  settings.multiBankFile[0] = GetParam().spell(scratch.banks.getChildFile("gone.corvamulti"));

  const juce::File settingsFile = scratch.folder().getChildFile("Corvantide").getChildFile("ini");
  ASSERT_TRUE(writeSettingsFile(settingsFile, settings));
  settings.scaleChoice = 5;
  ASSERT_TRUE(writeSettingsFile(settingsFile, settings));  // over the file there

  ManagerSettings expected = settings;
  expected.multiBankFile[0] = {};
  EXPECT_EQ(readSettingsFile(settingsFile), expected);
}

INSTANTIATE_TEST_SUITE_P(Spellings, WindowsPaths, ::testing::ValuesIn(kSpellings),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(WindowsFolders, TheManagersFoldersLieUnderTheUsersDocumentsAndApplicationData) {
  const ManagerFolders folders = ManagerFolders::forCurrentUser();
  const juce::String documents =
      juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getFullPathName();
  const juce::String appData =
      juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory).getFullPathName();
  EXPECT_EQ(folders.bankRoot.getFullPathName(), documents + "\\Varnel\\Corvantide\\Patch");
  EXPECT_EQ(folders.packs.getFullPathName(), documents + "\\Varnel\\Corvantide\\Patch\\Packs");
  EXPECT_EQ(folders.backup.getFullPathName(), documents + "\\Varnel\\Corvantide\\Backup");
  EXPECT_EQ(folders.settingsFile.getFullPathName(), appData + "\\Corvantide\\ini");
}

TEST(WindowsReplacement, AReplacedFileKeepsNoTemporaryAndAFileInUseStaysWhole) {
  WindowsFolder scratch;
  const juce::File target = scratch.banks.getChildFile("backup.corvabackup");
  ASSERT_TRUE(target.replaceWithText("old"));
  const auto path = pathFromText(target.getFullPathName().toStdString());
  {
    // Another program reads the file and lets nobody delete or rename it.
    juce::FileInputStream reader(target);
    ASSERT_TRUE(reader.openedOk());
    EXPECT_FALSE(replaceFileWith(path, "new", 3));
    EXPECT_EQ(target.loadFileAsString(), "old");
  }
  EXPECT_TRUE(replaceFileWith(path, "new", 3));
  EXPECT_EQ(target.loadFileAsString(), "new");
  EXPECT_EQ(scratch.banks.getNumberOfChildFiles(juce::File::findFiles, "*"), 1);
}

// The lock of a file being changed: a second one waits and gives up, the
// lock file goes with its holder; a temporary file that an ended program
// left beside a bank goes with the next write of it.
TEST(WindowsFiles, LocksWaitForEachOtherAndLeftoversGo) {
  WindowsFolder scratch;
  const auto bank = pathFromText(scratch.banks.getChildFile("user.corva").getFullPathName().toStdString());
  std::string reason;
  auto first = FileLock::acquire(bank, reason);
  ASSERT_NE(first, nullptr) << reason;
  EXPECT_EQ(FileLock::acquire(bank, reason, std::chrono::milliseconds(100)), nullptr);
  EXPECT_EQ(reason, "another program is changing it");
  first.reset();
  EXPECT_FALSE(std::filesystem::exists(FileLock::lockFileFor(bank)));
  EXPECT_NE(FileLock::acquire(bank, reason, std::chrono::milliseconds(100)), nullptr);

  const juce::File stale = scratch.banks.getChildFile(".user.corva.tmp-999999");
  ASSERT_TRUE(stale.replaceWithText("left by a program that ended"));
  ASSERT_TRUE(replaceFileWith(bank, "new", 3));
  EXPECT_FALSE(stale.exists());
  EXPECT_EQ(scratch.banks.getNumberOfChildFiles(juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"),
            1);
}

}  // namespace
}  // namespace corvantide
