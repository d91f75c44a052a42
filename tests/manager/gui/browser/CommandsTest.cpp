// SPDX-License-Identifier: GPL-3.0-or-later
// The command handlers over both browsers: every message of their table, and
// what they change when they do not refuse.
#include <gtest/gtest.h>

#include "manager/data/EditMessages.h"
#include "manager/gui/browser/BrowserTexts.h"
#include "tests/manager/gui/browser/BrowserFixture.h"

namespace corvantide {
namespace {

using Strings = std::vector<std::string>;

// Where the right browser stands before the command: File keeps the bank file remembered for it in
// the test, Factory switches it to the computer source on the factory bank, and the two unit
// values switch it to the unit source with a bank chosen by its label.
enum class Right { File, Factory, UnitBankA, UnitPartM2U };

// One row of the table: the command name that run() matches, whether slot 1 of the left browser
// and slot 0 of the right one are clicked, the right browser's view, and the status text expected
// last.
struct CommandCase {
  const char* command;
  bool selectLeft;
  bool selectRight;
  Right right;
  const char* message;  // "" for none
};

// Each test gets fresh bank files, the left one with slots 0 to 3 filled and the right one with
// slots 0 and 1; both initialisers use folders from the base fixture, which is built before these
// members.
class Commands : public testkit::BrowserFixture, public testing::WithParamInterface<CommandCase> {
 protected:
  juce::File leftFile = singleBank(folders.bankRoot.getChildFile("a.corva"), {0, 1, 2, 3});
  juce::File rightFile = singleBank(folders.user.getChildFile("b.corva"), {0, 1});

  // Factory returns right after choosing the source and File changes nothing. The unit views go on
  // to mark the fixture connected, hand the browser a bank list and pick the selector item whose
  // label matches, with a synchronous notification so the browser has switched before the method
  // returns.
  void showRight(PatchBrowser& right, Right what) {
    if (what == Right::Factory) {
      store().rememberBankFile(1, false, factoryBank.getFullPathName());
      right.setSource(kComputerSource);
      return;
    }
    if (what == Right::File) return;
    connected = true;
    right.setSource(kUnitSource);
    juce::StringArray names;
    for (int i = 0; i < 18; ++i) names.add("n");
    right.bankListReceived(names);
    const juce::String label = what == Right::UnitBankA ? "Bank A" : "Bank M2-U";
    // Selector items are numbered from 1; when no label matches, no item is selected here.
    for (int i = 1; i <= right.selector().numItems(); ++i)
      if (right.selector().findItem(i).label == label)
        right.selector().selectItem(i, juce::sendNotificationSync);
  }

  // Separate ifs, each comparing the whole name, so a name calls only its own command and a name
  // outside the five calls nothing.
  void run(const std::string& command, PatchBrowserCommands& commands) {
    if (command == "Cut") commands.cut();
    if (command == "Copy") commands.copy();
    if (command == "Paste") commands.paste();
    if (command == "Delete") commands.deleteSelected();
    if (command == "Rename") commands.rename();
  }
};

// Joins command, flags and view into the gtest name, e.g. {"Cut", false, true, UnitBankA} gives
// CutRightUnitBankA; rights must follow the order of Right, and two rows with the same four fields
// would give the same name.
std::string caseName(const testing::TestParamInfo<CommandCase>& info) {
  static const char* rights[] = {"File", "Factory", "UnitBankA", "UnitPartM2U"};
  const auto& p = info.param;
  return std::string(p.command) + (p.selectLeft ? "Left" : "") + (p.selectRight ? "Right" : "") +
         rights[static_cast<int>(p.right)];
}

TEST_P(Commands, ShowTheirMessage) {
  const auto& c = GetParam();
  store().rememberBankFile(0, false, leftFile.getFullPathName());
  store().rememberBankFile(1, false, rightFile.getFullPathName());
  PatchBrowser left(0, services());
  PatchBrowser right(1, services());
  PatchBrowserCommands commands(left, right, statusLine);
  // The asker never calls its answer, so a Rename that gets as far as asking stops there without a
  // new name.
  left.model().setNamesAsker([](const juce::StringArray&, SlotGridModel::NamesAnswer) {});
  showRight(right, c.right);
  // Cleared after showRight so only what the command posts is compared.
  status.clear();
  if (c.selectLeft) left.grid().clickSlot(1, {});
  if (c.selectRight) right.grid().clickSlot(0, {});
  run(c.command, commands);
  EXPECT_EQ(lastStatus(), c.message);
  // lastStatus shows only the last message, so for a case without one the whole list must stay
  // empty.
  if (std::string(c.message).empty()) {
    EXPECT_TRUE(status.empty());
  }
}

// Selecting in both browsers is refused by Cut, Copy and Paste, while Delete goes through and
// Rename refuses it as more than one selected; Paste with only the left selection meets an empty
// clipboard, because nothing was copied in that test.
INSTANTIATE_TEST_SUITE_P(
    Table, Commands,
    testing::Values(CommandCase{"Cut", true, true, Right::File, browsertexts::kSelectInOneBrowser},
                    CommandCase{"Cut", false, false, Right::File, browsertexts::kSelectPatches},
                    CommandCase{"Cut", false, true, Right::UnitBankA, browsertexts::kCutFromUnit},
                    CommandCase{"Cut", false, true, Right::Factory, browsertexts::kFactoryData},
                    CommandCase{"Cut", true, false, Right::File, ""},
                    CommandCase{"Copy", true, true, Right::File, browsertexts::kSelectInOneBrowser},
                    CommandCase{"Copy", false, false, Right::File, browsertexts::kSelectPatches},
                    CommandCase{"Copy", false, true, Right::Factory, ""},
                    CommandCase{"Paste", true, true, Right::File, browsertexts::kSelectInOneBrowser},
                    CommandCase{"Paste", false, false, Right::File, browsertexts::kSelectSlotToPaste},
                    CommandCase{"Paste", false, true, Right::Factory, messages::kReadOnly},
                    CommandCase{"Paste", true, false, Right::File, messages::kPasteEmptyClipboard},
                    CommandCase{"Delete", false, false, Right::File, browsertexts::kSelectSlotsToDelete},
                    CommandCase{"Delete", false, true, Right::UnitPartM2U, browsertexts::kDeleteFromUnit},
                    CommandCase{"Delete", false, true, Right::Factory, browsertexts::kFactoryData},
                    CommandCase{"Delete", false, true, Right::UnitBankA, messages::kDeleteFromUnit},
                    CommandCase{"Delete", true, true, Right::File, ""},
                    CommandCase{"Rename", false, false, Right::File, browsertexts::kNoPatchSelected},
                    CommandCase{"Rename", true, true, Right::File, browsertexts::kMoreThanOneSelected},
                    CommandCase{"Rename", false, true, Right::UnitPartM2U, messages::kReadOnly},
                    CommandCase{"Rename", true, false, Right::File, ""}),
    caseName);

class CommandEffects : public testkit::BrowserFixture {
 protected:
  juce::File leftFile = singleBank(folders.bankRoot.getChildFile("a.corva"), {0, 1, 2, 3});
  juce::File rightFile = singleBank(folders.user.getChildFile("b.corva"), {0, 1});
};

// Shift-click extends the click on slot 1 to slots 1 and 2, so cut empties p1 and p2 in the file
// and drops the selection while keeping them to paste.
TEST_F(CommandEffects, CutCopiesThenEmptiesAndPasteRepeatsOverTheSelection) {
  store().rememberBankFile(0, false, leftFile.getFullPathName());
  store().rememberBankFile(1, false, rightFile.getFullPathName());
  PatchBrowser left(0, services());
  PatchBrowser right(1, services());
  PatchBrowserCommands commands(left, right, statusLine);

  left.grid().clickSlot(1, {});
  left.grid().clickSlot(2, juce::ModifierKeys::shiftModifier);
  commands.cut();
  EXPECT_EQ(namesInFile(leftFile, 4), (Strings{"p0", "", "", "p3"}));
  EXPECT_TRUE(left.selection().empty());

  right.grid().clickSlot(2, {});
  right.grid().clickSlot(6, juce::ModifierKeys::shiftModifier);
  // The right selection covers slots 2 to 6, five slots for two patches: the clipboard repeats as
  // p1, p2, p1, p2, p1, slot 7 stays empty and slots 0 and 1 keep their own patches.
  commands.paste();
  EXPECT_EQ(namesInFile(rightFile, 8), (Strings{"p0", "p1", "p1", "p2", "p1", "p2", "p1", ""}));
  EXPECT_TRUE(right.selection().empty());
  EXPECT_TRUE(status.empty());
}

TEST_F(CommandEffects, RenameAsksForTheNamesAndRefusesAnEmptyOne) {
  store().rememberBankFile(0, false, leftFile.getFullPathName());
  PatchBrowser left(0, services());
  PatchBrowser right(1, services());
  PatchBrowserCommands commands(left, right, statusLine);
  juce::StringArray asked;
  juce::StringArray answer{"Warm Pad"};
  // Captured by reference, so each later rename gets whatever answer holds at that moment.
  left.model().setNamesAsker([&](const juce::StringArray& current, SlotGridModel::NamesAnswer done) {
    asked = current;
    done(answer);
  });
  left.grid().clickSlot(2, {});
  commands.rename();
  EXPECT_EQ(asked, juce::StringArray{"p2"});
  EXPECT_EQ(namesInFile(leftFile, 4), (Strings{"p0", "p1", "Warm Pad", "p3"}));

  // Slot 2 is still selected here: the expected text is the empty-name refusal, not one about the
  // selection.
  answer = {""};
  commands.rename();
  EXPECT_EQ(lastStatus(), messages::kNameEmpty);
  // An answer with no names posts nothing and leaves the name in the file.
  answer = {};
  status.clear();
  commands.rename();
  EXPECT_TRUE(status.empty());
  EXPECT_EQ(namesInFile(leftFile, 4), (Strings{"p0", "p1", "Warm Pad", "p3"}));

  // An empty slot is not renamed: nothing is asked.
  asked.clear();
  // Slot 9 lies past the four filled slots.
  left.grid().clickSlot(9, {});
  commands.rename();
  EXPECT_TRUE(asked.isEmpty());
}

// Calls the model's rename directly, without PatchBrowserCommands; in multi mode the asker gets
// the multi's name followed by its upper and lower part names, and the three answers go to the
// same three fields.
TEST_F(CommandEffects, MultisAreRenamedWithTheirParts) {
  const auto multis = multiBank(folders.bankRoot.getChildFile("m.corvamulti"), 3);
  store().rememberBankFile(0, true, multis.getFullPathName());
  PatchBrowser left(0, services());
  left.setMultiMode(true);
  juce::StringArray asked;
  left.model().setNamesAsker([&](const juce::StringArray& current, SlotGridModel::NamesAnswer done) {
    asked = current;
    done({"Stack", "Stack-U", "Stack-L"});
  });
  left.model().rename(1);
  EXPECT_EQ(asked, (juce::StringArray{"m1", "m1-U", "m1-L"}));
  // A fresh load of the file shows the names reached the disk, not only the model.
  MultiCorvaDat bank;
  bank.load(multis.getFullPathName().toStdString());
  EXPECT_EQ(bank.getName(1), "Stack");
  EXPECT_EQ(bank.getUpperName(1), "Stack-U");
  EXPECT_EQ(bank.getLowerName(1), "Stack-L");
}

}  // namespace
}  // namespace corvantide
