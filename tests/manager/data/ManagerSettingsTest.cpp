// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/ManagerSettings.h"

#include <gtest/gtest.h>

#include "tests/manager/data/TestPatches.h"

namespace corvantide {
namespace {

// The parser gets the UTF-8 bytes of the text, without a terminating zero.
ManagerSettings parseText(const juce::String& text) {
  return parseSettings(text.toRawUTF8(), text.getNumBytesAsUTF8());
}

class Settings : public ::testing::Test {
 protected:
  // Paths that exist, so that reading keeps them.
  ManagerSettings existing() {
    for (const char* name : {"a.corva", "b.corva", "a.corvamulti", "b.corvamulti"})
      scratch_.file(name).create();
    ManagerSettings settings;
    // 4 lies within the ten scale choices, 0 to 9, so reading keeps it.
    settings.scaleChoice = 4;
    settings.singleBankFile = {scratch_.file("a.corva").getFullPathName(),
                               scratch_.file("b.corva").getFullPathName()};
    settings.multiBankFile = {scratch_.file("a.corvamulti").getFullPathName(),
                              scratch_.file("b.corvamulti").getFullPathName()};
    settings.importFolder = scratch_.folder().getFullPathName();
    settings.midiDevice = "CORVANTIDE GRANDE MIDI 1";
    return settings;
  }

  testkit::ScratchFolder scratch_;
};

// The text holds seven lines, each ending in CRLF. Tabs pad it to exactly kSettingsMinimumLength
// characters, and one zero byte follows.
TEST_F(Settings, FileIsSevenCrLfLinesPaddedWithTabsAndEndedByAZeroByte) {
  const auto settings = existing();
  const auto bytes = settingsFileBytes(settings);
  ASSERT_GE(bytes.getSize(), static_cast<size_t>(kSettingsMinimumLength + 1));
  EXPECT_EQ(bytes[bytes.getSize() - 1], '\0');

  const auto text = juce::String::fromUTF8(static_cast<const char*>(bytes.getData()),
                                           static_cast<int>(bytes.getSize()) - 1);
  EXPECT_EQ(text.length(), kSettingsMinimumLength);
  // Each pair of bank files is written with index 1 before index 0.
  const auto expectedLines = "4\r\n" + settings.singleBankFile[1] + "\r\n" + settings.singleBankFile[0] +
                             "\r\n" + settings.multiBankFile[1] + "\r\n" + settings.multiBankFile[0] +
                             "\r\n" + settings.importFolder + "\r\n" + settings.midiDevice + "\r\n";
  ASSERT_TRUE(text.startsWith(expectedLines));
  EXPECT_TRUE(text.substring(expectedLines.length()).containsOnly("\t"));
}

TEST_F(Settings, LongValuesNeedNoPadding) {
  ManagerSettings settings;
  settings.midiDevice = juce::String::repeatedString("x", 600);
  const auto bytes = settingsFileBytes(settings);
  // Six empty lines take 12 bytes, the 600-character name and its CRLF take 602, and one zero byte
  // ends the file. This is already past the minimum length, so no tabs are added.
  EXPECT_EQ(bytes.getSize(), 6 * 2 + 602 + 1u);  // six empty lines, the name, the zero
  EXPECT_EQ(parseSettings(bytes.getData(), bytes.getSize()).midiDevice, settings.midiDevice);
}

TEST_F(Settings, ReadBackFromTheFileItWrote) {
  const auto settings = existing();
  const auto file = scratch_.file("config/Corvantide/ini");
  ASSERT_TRUE(writeSettingsFile(file, settings));  // creates the folders
  // What is written reads back as equal settings, every path in it still existing.
  EXPECT_EQ(readSettingsFile(file), settings);
}

TEST_F(Settings, ValuesThatNoLongerHoldKeepTheirDefaults) {
  auto settings = existing();
  // On reading, each path is checked against the disk. Only the deleted bank file reads as empty,
  // and the other keeps its value.
  scratch_.file("b.corva").deleteFile();
  const auto bytes = settingsFileBytes(settings);
  const auto read = parseSettings(bytes.getData(), bytes.getSize());
  EXPECT_EQ(read.singleBankFile[0], settings.singleBankFile[0]);
  EXPECT_EQ(read.singleBankFile[1], "");  // its file is gone

  // A folder is no bank file, a file is no import folder.
  EXPECT_EQ(parseText("1\r\n" + scratch_.folder().getFullPathName() + "\r\n").singleBankFile[1], "");
  EXPECT_EQ(parseText("1\r\n\r\n\r\n\r\n\r\n" + settings.singleBankFile[1] + "\r\n").importFolder, "");
}

TEST_F(Settings, ScaleIsTakenOnlyWhenItIsOneOfTheTenChoices) {
  // The scale line must be a bare number from 0 to 9. A number out of range, a negative number, a
  // non-digit, an empty line or a trailing space each give kAutomaticScale.
  const struct {
    const char* line;
    int scale;
  } cases[] = {{"0", 0},
               {"9", 9},
               {"12", kAutomaticScale},
               {"-1", kAutomaticScale},
               {"x", kAutomaticScale},
               {"", kAutomaticScale},
               {"3 ", kAutomaticScale}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(parseText(juce::String(c.line) + "\r\n").scaleChoice, c.scale);
  }
}

TEST_F(Settings, ShortDamagedOrMissingFilesLeaveTheDefaults) {
  EXPECT_EQ(readSettingsFile(scratch_.file("missing")), ManagerSettings{});

  // Fewer lines than seven: the missing ones keep their defaults.
  EXPECT_EQ(parseText("7\r\n").scaleChoice, 7);
  EXPECT_EQ(parseText("7\r\n").midiDevice, "");
  // The padding of a file with fewer lines is not taken for a device name.
  EXPECT_EQ(parseText("7\r\n\r\n\r\n\r\n\r\n\r\n\t\t\t").midiDevice, "");
  // A last line written without its break still counts; bare LF is read too.
  EXPECT_EQ(parseText("1\n\n\n\n\n\nMY PORT").midiDevice, "MY PORT");
  // A damaged last line reads as it will read again once written back.
  const auto damaged = parseText("1\n\n\n\n\n\nD\t\r\t\t");
  EXPECT_EQ(damaged.midiDevice, "D\t");
  const auto rewritten = settingsFileBytes(damaged);
  EXPECT_EQ(parseSettings(rewritten.getData(), rewritten.getSize()), damaged);

  const auto huge = scratch_.file("huge");
  // A file longer than kSettingsReadLimit is ignored whole, so even its valid first line does not
  // reach the result.
  huge.replaceWithText("5\r\n" + juce::String::repeatedString("\t", static_cast<int>(kSettingsReadLimit)));
  EXPECT_EQ(readSettingsFile(huge), ManagerSettings{});

  // Input that is not valid UTF-8 and holds a zero byte reads as the defaults.
  const unsigned char garbage[] = {0xFF, 0xFE, '3', '\r', '\n', 0x80, 0x00, '4'};
  EXPECT_EQ(parseSettings(garbage, sizeof garbage), ManagerSettings{});
}

TEST(ManagerFolders, LiveUnderTheDocumentsAndApplicationDataFolders) {
  // As this system spells the paths (on Windows with a drive and backslashes).
  const auto path = [](const char* text) { return juce::File(text).getFullPathName(); };
  // The bank root is Patch inside a fixed folder under the documents folder, with Packs and User
  // inside it and Backup beside it. The settings file is ini inside a Corvantide folder under the
  // application data folder.
  const auto folders = ManagerFolders::under(juce::File("/home/u/Documents"), juce::File("/home/u/.config"));
  EXPECT_EQ(folders.bankRoot.getFullPathName(), path("/home/u/Documents/Varnel/Corvantide/Patch"));
  EXPECT_EQ(folders.packs.getFullPathName(), path("/home/u/Documents/Varnel/Corvantide/Patch/Packs"));
  EXPECT_EQ(folders.user.getFullPathName(), path("/home/u/Documents/Varnel/Corvantide/Patch/User"));
  EXPECT_EQ(folders.backup.getFullPathName(), path("/home/u/Documents/Varnel/Corvantide/Backup"));
  EXPECT_EQ(folders.settingsFile.getFullPathName(), path("/home/u/.config/Corvantide/ini"));
}

TEST(ManagerFolders, CreatesTheFourFolders) {
  testkit::ScratchFolder scratch;
  const auto folders = ManagerFolders::under(scratch.file("Documents"), scratch.file("config"));
  // createFolders makes the bank root, Packs, User and Backup, but never creates the settings
  // file.
  ASSERT_TRUE(folders.createFolders());
  for (const auto& folder : {folders.bankRoot, folders.packs, folders.user, folders.backup})
    EXPECT_TRUE(folder.isDirectory()) << folder.getFullPathName();
  EXPECT_FALSE(folders.settingsFile.exists());
}

}  // namespace
}  // namespace corvantide
