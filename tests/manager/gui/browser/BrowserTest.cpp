// SPDX-License-Identifier: GPL-3.0-or-later
// The browsers on scratch folders: the initial and demo banks, the menu tree,
// the unit's items, read-only data, drops, keys, dropped files and the
// settings lines each of them writes.
#include <gtest/gtest.h>

#include <map>

#include "manager/data/EditMessages.h"
#include "manager/gui/browser/BrowserTexts.h"
#include "manager/gui/files/FileTexts.h"
#include "tests/manager/gui/browser/BrowserFixture.h"

namespace corvantide {
namespace {

using Strings = std::vector<std::string>;

// Line numbers of the settings file (1-based as in the file).
constexpr int kSingleSide1 = 2;
constexpr int kSingleSide0 = 3;
constexpr int kMultiSide0 = 5;
constexpr int kImportFolder = 6;

class Browser : public testkit::BrowserFixture {
 protected:
  // Reads the file again on each call, so each check sees what was last written; number runs from
  // 1 to 7 because settingsLines keeps only the first seven lines.
  juce::String line(int number) { return settingsLines()[number - 1]; }
};

TEST_F(Browser, FirstStartCreatesAndShowsTheDemoBankOfEachMode) {
  PatchBrowser browser(0, services());
  const auto demo = folders.bankRoot.getChildFile("demo.corva");
  EXPECT_TRUE(demo.existsAsFile());
  EXPECT_EQ(browser.selector().currentPath(), demo.getFullPathName());
  EXPECT_EQ(browser.selector().displayText(), "demo.corva");
  EXPECT_GE(browser.entry(), 0);
  EXPECT_TRUE(browser.isEditable());
  // The bank shown is written to the settings as soon as the browser is made, before any choice by
  // the user.
  EXPECT_EQ(line(kSingleSide0), demo.getFullPathName());

  browser.setMultiMode(true);
  const auto multiDemo = folders.bankRoot.getChildFile("demo.corvamulti");
  EXPECT_TRUE(multiDemo.existsAsFile());
  EXPECT_EQ(browser.selector().currentPath(), multiDemo.getFullPathName());
  EXPECT_EQ(line(kMultiSide0), multiDemo.getFullPathName());
  // Switching to multi mode writes only the multi line; side 0's single bank stays as it was.
  EXPECT_EQ(line(kSingleSide0), demo.getFullPathName());
}

TEST_F(Browser, ARememberedBankIsShownInItsTickedFolder) {
  const auto packed = singleBank(folders.packs.getChildFile("Lead.corva"), {0, 1});
  singleBank(folders.user.getChildFile("Mine.corva"), {0});
  singleBank(folders.bankRoot.getChildFile("b.corva"), {0});
  singleBank(folders.bankRoot.getChildFile("a.corva"), {0});
  // Set in the store before the browser is made, because the browser looks up its remembered bank
  // when it is built.
  store().values().singleBankFile[1] = packed.getFullPathName();
  PatchBrowser browser(1, services());

  EXPECT_EQ(browser.selector().displayText(), "Packs/Lead.corva");
  // A remembered bank is shown, so no demo bank is written, even though the root holds other
  // banks.
  EXPECT_FALSE(folders.bankRoot.getChildFile("demo.corva").exists());
  EXPECT_EQ(browser.model().name(1), "p1");

  // The root's menu as the popup lists it: the folders (sorted, Packs
  // ticked), then the root's banks sorted, then (after a separator) the
  // history of the bank shown.
  browser.listBankRoot();
  Strings entries;
  // The iterator is made without the recursive flag, so only the root's own items are listed; a
  // submenu gets "/" and a ticked one "/+", and the separator shows up as an empty text.
  for (juce::PopupMenu::MenuItemIterator it(*browser.selector().comboBox().getRootMenu()); it.next();) {
    const auto& item = it.getItem();
    entries.push_back(item.text.toStdString() + (item.subMenu ? (item.isTicked ? "/+" : "/") : ""));
  }
  // Packs is ticked because the bank shown lies inside it, and a.corva comes before b.corva
  // although b was written first.
  EXPECT_EQ(entries, (Strings{"Packs/+", "User/", "a.corva", "b.corva", "", "History..."}));
}

TEST_F(Browser, ChoosingABankRemembersItForItsSide) {
  const auto a = singleBank(folders.bankRoot.getChildFile("a.corva"), {0});
  const auto b = singleBank(folders.bankRoot.getChildFile("b.corva"), {0, 1, 2});
  PatchBrowser left(1, services());
  // With nothing remembered for side 1, it shows the first of the root's sorted banks, a.corva.
  EXPECT_EQ(line(kSingleSide1), a.getFullPathName());
  // A synchronous notification runs the selection handler before the checks below.
  left.selector().selectItem(left.selector().findFileItem(b), juce::sendNotificationSync);
  EXPECT_EQ(line(kSingleSide1), b.getFullPathName());
  EXPECT_EQ(left.model().name(2), "p2");
  // Only side 1 has a browser here, so side 0's line is still empty.
  EXPECT_EQ(line(kSingleSide0), "");
}

TEST_F(Browser, UnitItemsAreTheBankListsLabels) {
  connected = true;
  PatchBrowser browser(0, services());
  browser.setSource(kUnitSource);
  // Switching to the unit while connected asks for the bank list exactly once.
  EXPECT_EQ(bankListRequests, 1);
  EXPECT_FALSE(browser.selector().revealButton().isEnabled());
  // In the order recorded: the cut and delete buttons are shown, then hidden, and each time the
  // mode selector is updated and the panels repainted.
  EXPECT_EQ(callback.calls, (Strings{"show", "mode", "repaint", "hide", "mode", "repaint"}));

  // A Grande lists 23 banks: the single banks, the parts, then its multis,
  // which are not offered as single banks.
  juce::StringArray names;
  for (int i = 0; i < 23; ++i) names.add("n" + juce::String(i));
  browser.bankListReceived(names);
  Strings labels;
  for (int i = 1; i <= browser.selector().numItems(); ++i)
    labels.push_back(browser.selector().findItem(i).label.toStdString());
  // Eight single banks then ten parts, with L before U for each multi, even though bankLabel gives
  // the U parts the lower codes (8 to 12) and the L parts 13 to 17.
  EXPECT_EQ(labels, (Strings{"Bank A", "Bank B", "Bank C", "Bank D", "Bank E", "Bank F", "Bank G", "Bank H",
                             "Bank M1-L", "Bank M1-U", "Bank M2-L", "Bank M2-U", "Bank M3-L", "Bank M3-U",
                             "Bank M4-L", "Bank M4-U", "Bank M5-L", "Bank M5-U"}));
  EXPECT_EQ(browser.selector().displayText(), "Bank A");
  // The first item is chosen on its own and opens unit bank code 0.
  EXPECT_EQ(unit.calls.back(), "openUnitBank 0");

  // Multi banks e with 2e + 8 < N.
  browser.setMultiMode(true);
  // Twelve names remain. By the rule 2e + 8 < N: e = 0 gives 8 < 12 and e = 1 gives 10 < 12, but e
  // = 2 gives 12 < 12, which fails, so only M1 and M2 are offered.
  names.removeRange(12, 11);
  browser.bankListReceived(names);
  ASSERT_EQ(browser.selector().numItems(), 2);
  EXPECT_EQ(browser.selector().findItem(2).label, "Bank M2");
  EXPECT_EQ(browser.selector().findItem(2).kind, DataKind::MultiUnitBank);
  // Asking for an item past the last one gives number -1.
  EXPECT_EQ(browser.selector().findItem(3).number, -1);
}

// The menu's items for a 240-character name and for one whose bytes are no
// UTF-8: the long one shortened in the middle with its whole name in the
// tooltip, the other with replacement characters, and each still opens its
// own file.
TEST_F(Browser, LongNamesAreShortenedInTheMiddleOfTheMenuAndOpenTheirFile) {
  juce::String longName;
  while (longName.length() < 240) longName << "Pads of the north " << longName.length() << " ";
  // In C++17 the left side of << runs first, so length() is read after "Pads of the north " has
  // been added: the first number is 18. The name is cut to 240 characters and ends in X so its
  // tail can be checked.
  longName = longName.substring(0, 240).trimEnd() + "X";
  const auto longFile = singleBank(folders.bankRoot.getChildFile(longName + ".corva"), {0});
  // The name holds a byte that is not valid UTF-8.
  const auto latin1 = singleBank(
      folders.bankRoot.getChildFile(juce::String(juce::CharPointer_UTF8("Caf\xe9 Pads.corva"))), {0, 1});
  // An empty bank, so the menu has a plain short entry to compare with.
  const auto plain = singleBank(folders.bankRoot.getChildFile("plain.corva"), {});
  PatchBrowser browser(0, services());
  const auto font = browser.selector().comboBox().getLookAndFeel().getPopupMenuFont();

  std::map<std::string, const juce::PopupMenu::Item*> shown;
  // With the recursive flag on, items inside submenus are visited too; IDs between 0 and
  // kHistoryItemId are the file items, and each is keyed by the path it opens.
  for (juce::PopupMenu::MenuItemIterator it(*browser.selector().comboBox().getRootMenu(), true); it.next();)
    if (it.getItem().itemID > 0 && it.getItem().itemID < LocationSelector::kHistoryItemId)
      shown[browser.selector().findItem(it.getItem().itemID).path.toStdString()] = &it.getItem();
  // The three banks written here, and no demo bank, because the root already holds banks.
  ASSERT_EQ(shown.size(), 3u);

  const auto& longItem = *shown.at(longFile.getFullPathName().toStdString());
  EXPECT_TRUE(longItem.text.startsWith("Pads of the north 18 ")) << longItem.text.toStdString();
  EXPECT_TRUE(longItem.text.endsWith("X.corva")) << longItem.text.toStdString();
  // U+2026 marks where the middle of the name was cut out.
  EXPECT_TRUE(longItem.text.containsChar(0x2026)) << "an ellipsis";
  // The shortened text has to fit 420 pixels in the popup menu's own font.
  EXPECT_LE(font.getStringWidthFloat(longItem.text), 420.0f);
  // The long entry carries a custom component, and its tooltip gives the full file name.
  auto* tooltip = dynamic_cast<juce::TooltipClient*>(longItem.customComponent.get());
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(tooltip->getTooltip(), longName + ".corva");
  int idealWidth = 0, idealHeight = 0;
  longItem.customComponent->getIdealSize(idealWidth, idealHeight);
  EXPECT_LT(idealWidth, 600) << "the menu stays narrow";

  const auto& latin1Item = *shown.at(latin1.getFullPathName().toStdString());
  // The invalid byte is shown as U+FFFD, the replacement character, which is EF BF BD in UTF-8.
  EXPECT_EQ(latin1Item.text, juce::String(juce::CharPointer_UTF8("Caf\xef\xbf\xbd Pads.corva")));
  EXPECT_EQ(latin1Item.customComponent, nullptr) << "short enough";
  EXPECT_EQ(shown.at(plain.getFullPathName().toStdString())->text, "plain.corva");

  // Chosen, each shows its own file.
  for (const auto& [file, names] :
       {std::pair{latin1, Strings{"p0", "p1"}}, std::pair{longFile, Strings{"p0", ""}}}) {
    // Each file is chosen by its item; the long file filled only slot 0, so slot 1 reads empty.
    browser.selector().selectItem(browser.selector().findFileItem(file), juce::sendNotificationSync);
    EXPECT_EQ(browser.model().name(0).toStdString(), names[0]);
    EXPECT_EQ(browser.model().name(1).toStdString(), names[1]);
  }
}

// An import or a new bank lists the bank root again in both browsers: one
// that shows the unit keeps its items and the name of the bank it shows.
TEST_F(Browser, AUnitBrowserKeepsNamingItsBankWhenTheBankRootIsListedAgain) {
  connected = true;
  PatchBrowser browser(0, services());
  browser.setSource(kUnitSource);
  juce::StringArray names;
  for (int i = 0; i < 23; ++i) names.add("n" + juce::String(i));
  // Single mode first, then multi, so both kinds of unit items go through listing the root again.
  for (const bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multi" : "single");
    browser.setMultiMode(multi);
    browser.bankListReceived(names);
    const int items = browser.selector().numItems();
    const auto shown = browser.selector().displayText();
    // When the list arrives, its first item is chosen: Bank A, or Bank M1 in multi mode.
    ASSERT_EQ(shown, multi ? "Bank M1" : "Bank A");
    // Listing the bank root again must not put file items in the place of the unit's items.
    browser.listBankRoot();
    EXPECT_EQ(browser.selector().displayText(), shown);
    EXPECT_EQ(browser.selector().numItems(), items);
    // The chosen item is still a unit item and not a file item.
    EXPECT_FALSE(isFileKind(browser.selector().findItem(browser.selector().selectedItem()).kind));
  }
}

TEST(BankLabels, CoverEveryCode) {
  EXPECT_EQ(bankLabel(0), "Bank A");
  EXPECT_EQ(bankLabel(7), "Bank H");
  // Codes 8 to 12 are the U parts of M1 to M5, and 13 to 17 their L parts; anything past 17 or
  // below 0 gives "error".
  EXPECT_EQ(bankLabel(8), "Bank M1-U");
  EXPECT_EQ(bankLabel(12), "Bank M5-U");
  EXPECT_EQ(bankLabel(13), "Bank M1-L");
  EXPECT_EQ(bankLabel(17), "Bank M5-L");
  EXPECT_EQ(bankLabel(18), "error");
  EXPECT_EQ(bankLabel(-1), "error");
  EXPECT_EQ(multiBankLabel(0), "Bank M1");
  EXPECT_EQ(multiBankLabel(4), "Bank M5");
  // Multi banks use codes 0 to 4 only.
  EXPECT_EQ(multiBankLabel(5), "error");
}

TEST_F(Browser, TheUnitIsOfferedOnlyWhileConnected) {
  PatchBrowser browser(0, services());
  browser.setSource(kUnitSource);
  // Without a unit, the switch is refused with a status text: the source falls back to the
  // computer, no bank list is asked for, and Reveal stays enabled.
  EXPECT_EQ(lastStatus(), browsertexts::kConnectFirst);
  EXPECT_FALSE(browser.showsUnit());
  EXPECT_EQ(browser.selector().sourceSwitch().state(), kComputerSource);
  EXPECT_EQ(bankListRequests, 0);
  EXPECT_TRUE(browser.selector().revealButton().isEnabled());

  // Read again after the unit went: back to the computer.
  connected = true;
  browser.setSource(kUnitSource);
  EXPECT_TRUE(browser.showsUnit());
  connected = false;
  status.clear();
  // Applies the current source again; the unit is gone, so the browser goes back to the computer
  // and shows the demo bank.
  browser.setSource(browser.source());
  EXPECT_EQ(status, Strings{browsertexts::kConnectFirst});
  EXPECT_FALSE(browser.showsUnit());
  EXPECT_EQ(browser.selector().displayText(), "demo.corva");
}

TEST_F(Browser, PartsOfMultisOnTheUnitAreReadOnly) {
  connected = true;
  PatchBrowser browser(0, services());
  browser.setSource(kUnitSource);
  juce::StringArray names;
  // Eighteen names give the eight single banks and the ten parts.
  for (int i = 0; i < 18; ++i) names.add("n");
  browser.bankListReceived(names);
  auto& selector = browser.selector();
  for (int i = 1; i <= selector.numItems(); ++i)
    if (selector.findItem(i).label == "Bank M2-U") selector.selectItem(i, juce::sendNotificationSync);
  // M2-U has code 9 (M1-U is 8), so choosing it opens unit bank 9.
  EXPECT_EQ(unit.calls.back(), "openUnitBank 9");
  EXPECT_TRUE(browser.isPartOfMulti());
  EXPECT_FALSE(browser.isEditable());

  // A drop onto a part of a multi changes nothing and reports that it is read-only, and so does a
  // rename.
  browser.model().drop(3, kDropMiddle, kFromSameGrid, SlotSelection::range(0, 1), browser.entry());
  EXPECT_EQ(lastStatus(), messages::kReadOnly);
  status.clear();
  browser.model().rename(0);
  EXPECT_EQ(status, Strings{messages::kReadOnly});
}

// A bank that cannot be read stays visibly unreadable: its grid says why
// (not only the status line, which clears itself), and whatever is asked of
// it is refused with that reason while the file is left as it is.
TEST_F(Browser, AnUnreadableBankSaysWhyOnItsGridAndRefusesChanges) {
  const auto source = singleBank(folders.bankRoot.getChildFile("a.corva"), {0, 1});
  const auto damaged = folders.bankRoot.getChildFile("b.corva");
  // The text is not a bank, so loading b.corva fails.
  damaged.replaceWithText("not a bank");
  PatchBrowser left(1, services());
  PatchBrowser right(0, services());
  right.selector().selectItem(right.selector().findFileItem(damaged), juce::sendNotificationSync);

  const auto why = right.model().unreadable();
  EXPECT_TRUE(why.startsWith("Cannot read the bank file " + damaged.getFullPathName() + " (")) << why;
  // The same reason also goes to the status line.
  EXPECT_EQ(lastStatus(), why.toStdString());
  EXPECT_FALSE(right.isEditable());
  // Painted across the grid: the band in its middle (left of the text) is
  // the notice's red, not a cell.
  right.grid().setBounds(0, 0, 672, 629);
  const auto picture = right.grid().createComponentSnapshot(right.grid().getLocalBounds());
  const auto band = picture.getPixelAt(62, 314);
  // Red more than twice green means the notice band, not a cell.
  EXPECT_GT(band.getRed(), 2 * band.getGreen()) << band.toDisplayString(true);

  status.clear();
  right.model().drop(3, kDropMiddle, kFromOtherGrid, SlotSelection::range(0, 2), left.entry());
  right.model().paste(0, 1);
  // The drop and the paste are each refused with the grid's reason, and the file keeps its bytes.
  EXPECT_EQ(status, (Strings{why.toStdString(), why.toStdString()}));
  EXPECT_EQ(damaged.loadFileAsString(), "not a bank");

  // Another bank shown: the notice goes.
  right.selector().selectItem(right.selector().findFileItem(source), juce::sendNotificationSync);
  // Showing a readable bank clears the reason and makes the grid editable again.
  EXPECT_EQ(right.model().unreadable(), "");
  EXPECT_TRUE(right.isEditable());
}

// Drops on a grid, by where they come from and the zone.
class Drops : public Browser {
 protected:
  // Slots 0 to 11 are filled as p0 to p11, so each move can be traced by name.
  juce::File bankFile =
      singleBank(folders.bankRoot.getChildFile("drops.corva"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
};

TEST_F(Drops, SameGridInsertsAtTheQuartersAndSwapsInTheMiddle) {
  PatchBrowser browser(0, services());
  auto& model = browser.model();
  const int entry = browser.entry();
  // range(2, 3) takes only slot 2. Dropped on the top quarter of slot 10, p2 is taken out and put
  // in before p10; the slots between move up one, so p2 ends at index 9.
  model.drop(10, kDropTop, kFromSameGrid, SlotSelection::range(2, 3), entry);
  EXPECT_EQ(namesInFile(bankFile, 12),
            (Strings{"p0", "p1", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p2", "p10", "p11"}));
  // range(0, 1) is slot 0, which still holds p0; the bottom quarter of slot 10 (p10) puts p0 after
  // it, at index 10, and the rest move up.
  model.drop(10, kDropBottom, kFromSameGrid, SlotSelection::range(0, 1), entry);
  EXPECT_EQ(namesInFile(bankFile, 12),
            (Strings{"p1", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p2", "p10", "p0", "p11"}));
  // The middle zone swaps: slot 0 (now p1) and slot 11 (p11) trade places.
  model.drop(11, kDropMiddle, kFromSameGrid, SlotSelection::range(0, 1), entry);
  EXPECT_EQ(namesInFile(bankFile, 12),
            (Strings{"p11", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p2", "p10", "p0", "p1"}));
  // The grid shows what the file holds.
  EXPECT_EQ(model.name(0), "p11");
}

TEST_F(Drops, TheOtherGridCopiesAndAnythingElseDoesNothing) {
  const auto target = singleBank(folders.user.getChildFile("target.corva"), {});
  PatchBrowser source(0, services());
  // Set after the source browser is made but before the other one, so only side 1 opens
  // target.corva.
  store().values().singleBankFile[1] = target.getFullPathName();
  PatchBrowser other(1, services());
  // Slots 1 and 2 of the source are copied to slots 5 and 6 of the target; the source keeps them.
  other.model().drop(5, kDropTop, kFromOtherGrid, SlotSelection::range(1, 3), source.entry());
  EXPECT_EQ(namesInFile(target, 8), (Strings{"", "", "", "", "", "p1", "p2", ""}));
  // A drop from outside either grid changes nothing and writes no status text.
  other.model().drop(0, kDropMiddle, kFromElsewhere, SlotSelection::range(1, 3), -1);
  EXPECT_EQ(namesInFile(target, 8), (Strings{"", "", "", "", "", "p1", "p2", ""}));
  EXPECT_TRUE(status.empty());
}

TEST_F(Drops, KeysSelectCopyPasteAndDeleteAndAreAllConsumed) {
  PatchBrowser left(0, services());
  PatchBrowser right(1, services());
  PatchBrowserCommands commands(left, right, statusLine);
  EXPECT_TRUE(left.keyPressed(juce::KeyPress('a', juce::ModifierKeys::ctrlModifier, 0)));
  // Ctrl+A selects all 128 slots and leaves the anchor on the last one.
  EXPECT_EQ(left.selection().count(), 128);
  EXPECT_EQ(left.grid().anchor(), 127);
  left.clearSelection();

  left.grid().clickSlot(3, {});
  EXPECT_TRUE(left.keyPressed(juce::KeyPress('c', juce::ModifierKeys::ctrlModifier, 0)));
  EXPECT_EQ(banks.singleClipboard().getName(0), "p3");
  EXPECT_TRUE(left.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
  // Delete empties the selected slot 3; the clipboard still holds p3 for the paste below.
  EXPECT_EQ(namesInFile(bankFile, 5), (Strings{"p0", "p1", "p2", "", "p4"}));
  left.grid().clickSlot(4, {});
  EXPECT_TRUE(left.keyPressed(juce::KeyPress(juce::KeyPress::backspaceKey)));
  EXPECT_EQ(namesInFile(bankFile, 5), (Strings{"p0", "p1", "p2", "", ""}));
  left.grid().clickSlot(3, {});
  EXPECT_TRUE(left.keyPressed(juce::KeyPress('v', juce::ModifierKeys::ctrlModifier, 0)));
  EXPECT_EQ(namesInFile(bankFile, 5), (Strings{"p0", "p1", "p2", "p3", ""}));

  // A plain key and Return are taken by the browser; Tab and Ctrl+R return false, so they go on to
  // the window.
  EXPECT_TRUE(left.keyPressed(juce::KeyPress('q', {}, 'q')));
  EXPECT_TRUE(left.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
  EXPECT_FALSE(left.keyPressed(juce::KeyPress(juce::KeyPress::tabKey)));
  EXPECT_FALSE(left.keyPressed(juce::KeyPress('r', juce::ModifierKeys::ctrlModifier, 0)));
}

// The grid has the focus: its keys reach the browser, which runs the
// commands on its selection.
TEST_F(Drops, KeysOnTheGridSelectDeleteAndRename) {
  PatchBrowser left(0, services());
  PatchBrowser right(1, services());
  PatchBrowserCommands commands(left, right, statusLine);
  auto& grid = left.grid();
  // commandModifier is used here, while the test above uses ctrlModifier.
  const auto ctrl = juce::ModifierKeys::commandModifier;
  const auto shift = juce::ModifierKeys::shiftModifier;

  EXPECT_TRUE(testkit::pressKey(grid, juce::KeyPress('a', ctrl, 0)));
  EXPECT_EQ(left.selection().count(), 128);

  grid.clickSlot(1, {});
  // Shift+Down from slot 1 selects slots 1 to 2, and Delete empties both.
  EXPECT_TRUE(testkit::pressKey(grid, juce::KeyPress(juce::KeyPress::downKey, shift, 0)));
  EXPECT_TRUE(testkit::pressKey(grid, juce::KeyPress(juce::KeyPress::deleteKey)));
  EXPECT_EQ(namesInFile(bankFile, 5), (Strings{"p0", "", "", "p3", "p4"}));

  // Return renames the selected slot, as the Rename command does.
  juce::StringArray asked;
  // The asker receives the current names and answers at once with the new one, so the rename
  // finishes within the key press.
  left.model().setNamesAsker([&](const juce::StringArray& current, SlotGridModel::NamesAnswer answer) {
    asked = current;
    answer({"Keyed"});
  });
  EXPECT_TRUE(testkit::pressKey(grid, juce::KeyPress(juce::KeyPress::downKey)));
  // Down moves on from the last of the deleted slots (2) to slot 3.
  EXPECT_EQ(testkit::describe(left.selection()), "3-3") << "on from the deleted slots";
  EXPECT_TRUE(testkit::pressKey(grid, juce::KeyPress(juce::KeyPress::returnKey)));
  EXPECT_EQ(asked, juce::StringArray{"p3"});
  EXPECT_EQ(namesInFile(bankFile, 5), (Strings{"p0", "", "", "Keyed", "p4"}));

  // The window's own commands still get theirs.
  EXPECT_FALSE(testkit::pressKey(grid, juce::KeyPress('r', ctrl, 0)));
  EXPECT_FALSE(testkit::pressKey(grid, juce::KeyPress(juce::KeyPress::upKey, ctrl, 0)));
}

// Slot = column * 16 + row: Up and Down go along a column and on into the
// next, Left and Right to the same row of the next column while there is
// one; Home and End to the ends; Shift extends from the anchor.
TEST_F(Browser, ArrowsHomeAndEndMoveTheSelectionInTheGridsLayout) {
  using juce::KeyPress;
  const auto shift = juce::ModifierKeys::shiftModifier;
  struct Case {
    const char* label;
    int clicked;  // -1: nothing selected yet
    std::vector<KeyPress> keys;
    const char* selection;
  };
  // With 16 rows, slot 5 is column 0, row 5, so Right goes to 21; slot 120 is in the last column
  // (7), so Right stays put; slot 15 is the foot of column 0, so Down goes on to 16.
  const Case cases[] = {
      {"down", 5, {KeyPress(KeyPress::downKey)}, "6-6"},
      {"up", 5, {KeyPress(KeyPress::upKey)}, "4-4"},
      {"right", 5, {KeyPress(KeyPress::rightKey)}, "21-21"},
      {"left from the first column", 5, {KeyPress(KeyPress::leftKey)}, "5-5"},
      {"left", 37, {KeyPress(KeyPress::leftKey)}, "21-21"},
      {"right from the last column", 120, {KeyPress(KeyPress::rightKey)}, "120-120"},
      {"down from a column's foot", 15, {KeyPress(KeyPress::downKey)}, "16-16"},
      {"up from a column's head", 16, {KeyPress(KeyPress::upKey)}, "15-15"},
      {"up from the first slot", 0, {KeyPress(KeyPress::upKey)}, "0-0"},
      {"down from the last slot", 127, {KeyPress(KeyPress::downKey)}, "127-127"},
      {"home", 40, {KeyPress(KeyPress::homeKey)}, "0-0"},
      {"end", 40, {KeyPress(KeyPress::endKey)}, "127-127"},
      {"first arrow", -1, {KeyPress(KeyPress::rightKey)}, "0-0"},
      {"shift down twice",
       5,
       {KeyPress(KeyPress::downKey, shift, 0), KeyPress(KeyPress::downKey, shift, 0)},
       "5-7"},
      {"shift back over the anchor",
       5,
       {KeyPress(KeyPress::downKey, shift, 0), KeyPress(KeyPress::upKey, shift, 0),
        KeyPress(KeyPress::upKey, shift, 0)},
       "4-5"},
      {"shift right", 5, {KeyPress(KeyPress::rightKey, shift, 0)}, "5-21"},
      {"shift end", 120, {KeyPress(KeyPress::endKey, shift, 0)}, "120-127"},
      {"plain arrow after shift",
       5,
       {KeyPress(KeyPress::downKey, shift, 0), KeyPress(KeyPress::downKey, shift, 0),
        KeyPress(KeyPress::downKey)},
       "8-8"},
      {"shift first arrow", -1, {KeyPress(KeyPress::downKey, shift, 0)}, "0-0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh browser for each case, so no selection or anchor carries over from one case to the
    // next.
    PatchBrowser browser(0, services());
    auto& grid = browser.grid();
    if (c.clicked >= 0) grid.clickSlot(c.clicked, {});
    // Every key in the cases has to be taken by the grid or one of its parents.
    for (const auto& key : c.keys) EXPECT_TRUE(testkit::pressKey(grid, key));
    EXPECT_EQ(testkit::describe(browser.selection()), c.selection);
  }
}

TEST_F(Drops, MouseSelectionFollowsCtrlShiftAndTheRightButton) {
  PatchBrowser browser(0, services());
  auto& grid = browser.grid();
  grid.clickSlot(5, {});
  grid.clickSlot(9, juce::ModifierKeys::shiftModifier);
  // Shift extends from the anchor 5 to 9.
  EXPECT_EQ(testkit::describe(grid.selection()), "5-9");
  grid.clickSlot(7, juce::ModifierKeys::ctrlModifier);
  // Ctrl toggles slot 7 off and splits the range.
  EXPECT_EQ(testkit::describe(grid.selection()), "5-6,8-9");
  grid.clickSlot(8, juce::ModifierKeys::rightButtonModifier);
  // A right click inside the selection keeps it as it is.
  EXPECT_EQ(testkit::describe(grid.selection()), "5-6,8-9");
  grid.clickSlot(2, juce::ModifierKeys::rightButtonModifier);
  // A right click outside the selection replaces it and moves the anchor there.
  EXPECT_EQ(testkit::describe(grid.selection()), "2-2");
  EXPECT_EQ(grid.anchor(), 2);
}

TEST_F(Browser, BanksDroppedFromTheDesktopAreImportedIntoPacks) {
  const auto outside = singleBank(scratch_.scratch.file("Downloads/Pads.corva"), {0});
  scratch_.scratch.file("Downloads/notes.txt").replaceWithText("x");
  PatchBrowser browser(0, services());
  const juce::StringArray dropped{outside.getFullPathName(),
                                  scratch_.scratch.file("Downloads/notes.txt").getFullPathName()};
  // The drag is accepted while at least one of the files is a bank; a text file alone is refused.
  EXPECT_TRUE(browser.isInterestedInFileDrag(dropped));
  EXPECT_FALSE(
      browser.isInterestedInFileDrag({scratch_.scratch.file("Downloads/notes.txt").getFullPathName()}));
  browser.filesDropped(dropped, 10, 10);
  EXPECT_TRUE(folders.packs.getChildFile("Pads.corva").existsAsFile());
  EXPECT_FALSE(folders.packs.getChildFile("notes.txt").exists());
  // Only the bank is copied into Packs, and a single status text reports it.
  EXPECT_EQ(status, Strings{filetexts::kImportCompleted});
  // The folder the bank came from is remembered as the import folder.
  EXPECT_EQ(line(kImportFolder), outside.getParentDirectory().getFullPathName());
  // The imported bank can be chosen in the selector straight away.
  EXPECT_GT(browser.selector().findFileItem(folders.packs.getChildFile("Pads.corva")), 0);
}

}  // namespace
}  // namespace corvantide
