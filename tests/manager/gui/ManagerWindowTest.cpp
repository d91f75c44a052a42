// SPDX-License-Identifier: GPL-3.0-or-later
// The main window without a display: what it does at start (folders, demo
// banks, settings, size), its layout and icon sets, its commands and keys,
// the connection to a simulated unit, the mode rules, and backup and restore
// through its tool bar with the dialogs answered by the test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "manager/data/BankArchive.h"
#include "manager/data/BankFileChange.h"
#include "manager/engine/BackupImage.h"
#include "manager/gui/ManagerEditor.h"
#include "manager/wire/CommandCodes.h"
#include "manager_app/ManagerProcessor.h"
#include "manager_app/WindowPorts.h"
#include "sim/midi/VirtualUnit.h"
#include "tests/manager/data/TestPatches.h"
#include "tests/manager/gui/RecordingDialogs.h"
#include "tests/support/Snapshot.h"

namespace corvantide::testkit {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The usable area every window is given unless a test passes another; at this size the window
// takes size index 5, 110 %, on its first start.
const juce::Rectangle<int> kFullHd{0, 0, 1920, 1040};  // 110 %

// Each test gets a fresh, not yet existing temporary home whose Documents and .config folders hold
// everything the window writes, so no test sees another's banks, settings or name index.
class Window : public ::testing::Test {
 protected:
  Window() {
    home_.createDirectory();
    folders = ManagerFolders::under(home_.getChildFile("Documents"), home_.getChildFile(".config"));
  }
  // The window is destroyed while its folders still exist, and only then is the whole temporary
  // home removed.
  ~Window() override {
    window.reset();
    home_.deleteRecursively();
  }

  // Builds the window with the test's hooks. It uses a fixed usable area, the recording dialogs,
  // the fake clock `now`, and a URL opener that only records. `connection.unitOptions` picks the
  // simulated unit, and an empty string connects none. Each call replaces the previous window.
  ManagerEditor& open(ConnectionOptions connection = {}, juce::Rectangle<int> display = kFullHd) {
    ManagerWindowSetup setup;
    ports = giveWindowPorts(setup, connection);
    setup.folders = folders;
    setup.nameIndexFile = home_.getChildFile("state/name-index").getFullPathName().toStdString();
    setup.usableArea = [display] { return std::optional<juce::Rectangle<int>>(display); };
    setup.dialogs = &dialogs;
    setup.statusClock = [this] { return now; };
    setup.openUrl = [this](const juce::URL& url) { opened.push_back(url.toString(false).toStdString()); };
    window = std::make_unique<ManagerEditor>(processor_, std::move(setup));
    return *window;
  }

  // Pumps the message loop in 5 ms steps until `done` holds or `limitMs` has passed. The default
  // 20000 allows up to 4000 rounds. The result is a last check after the loop, so a condition that
  // turns true in the final round still counts.
  bool runUntil(const std::function<bool()>& done, int limitMs = 20000) {
    for (int waited = 0; waited < limitMs && !done(); waited += 5)
      juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return done();
  }

  // Connected, and the unit has said who it is.
  bool waitForUnit() {
    // The unit has answered every identity question, no transfer runs and no progress dialog is
    // open; only then are the window's commands free to start a transfer.
    return runUntil([&] {
      return window->connection().unitInfo().complete() && window->connection().engine().idle() &&
             !window->connection().engine().transferState().dialogOpen();
    });
  }

  juce::StringArray settingsLines() {
    juce::StringArray lines;
    lines.addLines(folders.settingsFile.loadFileAsString());
    return lines;
  }

  // Searches only the window's direct children and returns the first of dynamic type T, or null
  // when none is one.
  template <typename T>
  T* child() {
    for (auto* c : window->getChildren())
      if (auto* found = dynamic_cast<T*>(c)) return found;
    return nullptr;
  }

  // Declared first, so JUCE is initialised before every other member is built and shut down after
  // all of them are gone.
  juce::ScopedJuceInitialiser_GUI juce_;
  juce::File home_ = juce::File::getSpecialLocation(juce::File::tempDirectory)
                         .getNonexistentChildFile("manager-window", "", false);

 protected:
  ManagerFolders folders;
  ManagerProcessor processor_;
  RecordingDialogs dialogs;
  // The fake status clock, in milliseconds; the status test moves it from 1000 to 7000 to let six
  // seconds pass.
  int64_t now = 0;
  std::vector<std::string> opened;
  // Set by `open`; it reaches the simulated ports and unit, to unplug them or change their memory.
  std::shared_ptr<ManagerPorts> ports;
  std::unique_ptr<ManagerEditor> window;
};

// A first start: the window creates the four folders and one demo bank of each kind, then takes
// the automatic size for the usable area.
TEST_F(Window, AFirstStartMakesTheFoldersAndADemoBankOfEachKindAndTakesTheAutomaticSize) {
  auto& w = open();
  for (const auto* folder : {&folders.bankRoot, &folders.packs, &folders.user, &folders.backup})
    EXPECT_TRUE(folder->isDirectory()) << folder->getFullPathName();
  EXPECT_TRUE(folders.bankRoot.getChildFile("demo.corva").existsAsFile());
  EXPECT_TRUE(folders.bankRoot.getChildFile("demo.corvamulti").existsAsFile());

  EXPECT_EQ(w.sizeIndex(), 5) << "110 % for a usable area of 1920 x 1040";
  EXPECT_FLOAT_EQ(juce::Desktop::getInstance().getGlobalScaleFactor(), 1.1f);
  EXPECT_EQ(w.getLocalBounds(), juce::Rectangle<int>(0, 0, 1440, 900)) << "the design size";
  EXPECT_TRUE(w.toolBar().largeIcons());
  // The browsers remember the demo banks they show; the size is written only
  // when the user chooses one.
  const auto lines = settingsLines();
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines[0], "");
  EXPECT_TRUE(lines[1].endsWith("demo.corva")) << "the left browser, side flag 1";
}

// A bank already in the root keeps the single demo bank from being written, but the multi demo is
// still created because no multi bank is there.
TEST_F(Window, ABankFolderThatHoldsBanksGetsNoDemoBank) {
  folders.bankRoot.createDirectory();
  ASSERT_TRUE(
      createEmptyBankFile(folders.bankRoot.getChildFile("mine.corva").getFullPathName().toStdString()));
  open();
  EXPECT_FALSE(folders.bankRoot.getChildFile("demo.corva").exists());
  EXPECT_TRUE(folders.bankRoot.getChildFile("demo.corvamulti").existsAsFile()) << "no multi bank was there";
}

// Three kinds of dropped file. A bank inside the bank root opens in place, a bank outside is first
// offered for import, and a backup file goes straight to the restore warning.
TEST_F(Window, FilesFromTheDesktopShowImportOrRestore) {
  auto& w = open({.unitOptions = "GR"});
  ASSERT_TRUE(waitForUnit());
  const auto inside = folders.bankRoot.getChildFile("User/inside.corva");
  inside.getParentDirectory().createDirectory();
  ASSERT_TRUE(createEmptyBankFile(inside.getFullPathName().toStdString()));
  const auto outside = home_.getChildFile("elsewhere.corva");
  ASSERT_TRUE(createEmptyBankFile(outside.getFullPathName().toStdString()));
  const auto backup = home_.getChildFile("monday.corvagrdbackup");
  // The backup holds plain text, not a backup image, which shows the file is not read before the
  // question is asked.
  ASSERT_TRUE(backup.replaceWithText("not read before the question"));

  w.openFiles({inside.getFullPathName().toStdString()});
  EXPECT_EQ(w.leftBrowser().selector().currentPath(), inside.getFullPathName());

  w.openFiles({outside.getFullPathName().toStdString()});
  ASSERT_EQ(dialogs.asked, std::vector<std::string>{"Import"});
  // Answering yes copies the bank into the packs folder and opens the copy, not the original.
  dialogs.confirmAnswers.back()(true);
  const auto imported = folders.packs.getChildFile("elsewhere.corva");
  EXPECT_TRUE(imported.existsAsFile());
  EXPECT_EQ(w.leftBrowser().selector().currentPath(), imported.getFullPathName());

  // The backup goes straight to the restore's question, with no file dialog.
  w.openFiles({backup.getFullPathName().toStdString()});
  EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"Import", "WARNING!"}));
  // No restores nothing; the test ends on that answer.
  dialogs.confirmAnswers.back()(false);
}

// Bank files in the patch folder whose slots hold patches of these sounds
// (0: an empty slot).
void writeSounds(const juce::File& file, const std::vector<uint8_t>& sounds) {
  // Each slot with a nonzero sound gets a patch named after its sound and slot, and the sound
  // value is also the byte handed to `makePatch`. For example, {1, 2, 1} writes "Sound 1.0",
  // "Sound 2.1" and "Sound 1.2", and the same value gives the same sound.
  CorvaDat bank;
  for (size_t slot = 0; slot < sounds.size(); ++slot) {
    // A zero leaves that slot empty, so it is neither found nor counted.
    if (sounds[slot] == 0) continue;
    const auto patch =
        makePatch("Sound " + std::to_string(sounds[slot]) + "." + std::to_string(slot), 64, sounds[slot]);
    bank.setPatch(static_cast<int>(slot), patch.data(), 64);
  }
  file.getParentDirectory().createDirectory();
  ASSERT_TRUE(writeSingleBankFile(bank, file.getFullPathName().toStdString()));
}

// mine {1, 2, 1} and other {0, 1, 3} hold sound 1 three times (mine slots 0 and 2, other slot 1),
// so slot 0 has 2 other copies. Sound 2 appears only once, so slot 1 has 0.
TEST_F(Window, ASelectedSlotsTooltipCountsTheOtherCopiesOfItsSoundWithoutStallingTheWindow) {
  const auto mine = folders.bankRoot.getChildFile("mine.corva");
  const auto other = folders.bankRoot.getChildFile("User/other.corva");
  writeSounds(mine, {1, 2, 1});
  writeSounds(other, {0, 1, 3});
  auto& w = open();
  w.openFiles({mine.getFullPathName().toStdString()});
  auto& grid = w.leftBrowser().grid();
  const auto tipOf = [&](int slot) { return grid.cell(slot).getTooltip(); };
  EXPECT_EQ(tipOf(0), "") << "not selected";

  grid.clickSlot(0, {});
  // The first look starts the count and shows nothing yet; a later one shows it.
  EXPECT_EQ(tipOf(0), "");
  ASSERT_TRUE(runUntil([&] { return tipOf(0).isNotEmpty(); }));
  EXPECT_EQ(tipOf(0), "2 other copies");
  grid.clickSlot(1, {});
  ASSERT_TRUE(runUntil([&] { return tipOf(1).isNotEmpty(); }));
  EXPECT_EQ(tipOf(1), "0 other copies");

  // Another program copies the sound once more: counted again at the next selection.
  writeSounds(other, {1, 1, 3});
  grid.clickSlot(2, {});
  ASSERT_TRUE(runUntil([&] { return tipOf(2).isNotEmpty(); }));
  EXPECT_EQ(tipOf(2), "3 other copies");
  // The singular form is used for a count of one.
  EXPECT_EQ(SlotCopiesTip::textOf(1), "1 other copy");
}

// Ctrl+F opens the box before anything is searched; the answer to the latest
// text shows when it comes, and Return typed before it chooses from it.
TEST_F(Window, TheFindBoxOpensAtOnceAndChoosesFromTheAnswerToTheLatestText) {
  const auto other = folders.bankRoot.getChildFile("User/other.corva");
  writeSounds(folders.bankRoot.getChildFile("mine.corva"), {1, 2});
  writeSounds(other, {3, 0, 2, 4});
  auto& w = open();
  // Command 8199 is invoked directly, without a key press; the next lines find the box it shows
  // among the window's children.
  ASSERT_TRUE(w.commandManager().invokeDirectly(8199, false));
  auto* box = child<FindBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());

  // As typed (the field tells its listeners later, from the message loop).
  const auto type = [&](const char* text) {
    box->field().setText(text, false);
    box->search();
  };
  type("sound 4");
  type("sound 2");
  EXPECT_TRUE(box->isWaiting()) << "nothing is searched on the message thread";
  // "Searching..." under the field until then: light text on the row.
  const auto searching =
      Snapshot(*box).getClippedImage({8, FindBox::kFieldHeight, box->getWidth() / 4, FindBox::kRowHeight});
  bool lettered = false;
  for (int y = 0; y < searching.getHeight(); ++y)
    for (int x = 0; x < searching.getWidth(); ++x)
      lettered = lettered || searching.getPixelAt(x, y).getBrightness() > 0.5f;
  EXPECT_TRUE(lettered);
  ASSERT_TRUE(runUntil([&] { return !box->isWaiting(); }));
  // "sound 2" matches "Sound 2.1" (mine, index 1, shown as slot 2) and "Sound 2.2" (other, index
  // 2, shown as slot 3). The third row stays empty. None of the rows belongs to the earlier "sound
  // 4", so only the latest text was answered.
  EXPECT_THAT(
      (std::vector<juce::String>{box->rowText(0), box->rowText(1), box->rowText(2)}),
      UnorderedElementsAre("Sound 2.1  -  mine.corva, slot 2", "Sound 2.2  -  other.corva, slot 3", ""));

  type("sound 4");
  // Return is pressed before the answer to "sound 4" arrives; the box closes only once the answer
  // is in and chooses its one row, "Sound 4.3".
  ASSERT_TRUE(box->field().keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
  ASSERT_TRUE(runUntil([&] { return !box->isVisible(); }));
  EXPECT_EQ(w.leftBrowser().selector().currentPath(), other.getFullPathName());
  // The selection is 0-based, so index 3 is the row's "slot 4".
  EXPECT_EQ(w.leftBrowser().selection().first(), 3);
}

// An import lists the bank root again; the browser on the unit keeps naming
// the bank its grid shows.
TEST_F(Window, AnImportLeavesTheUnitBrowserNamingItsBank) {
  // The right browser turns to the connected unit and names its bank "Bank A" before anything is
  // imported.
  auto& w = open({.unitOptions = "GR"});
  auto& right = w.rightBrowser();
  ASSERT_TRUE(runUntil([&] { return right.showsUnit() && right.model().hasName(0) && waitForUnit(); }));
  ASSERT_EQ(right.selector().displayText(), "Bank A");
  const auto outside = home_.getChildFile("pads.corva");
  ASSERT_TRUE(createEmptyBankFile(outside.getFullPathName().toStdString()));
  w.openFiles({outside.getFullPathName().toStdString()});
  ASSERT_EQ(dialogs.asked, std::vector<std::string>{"Import"});
  dialogs.confirmAnswers.back()(true);
  ASSERT_TRUE(folders.packs.getChildFile("pads.corva").existsAsFile());
  EXPECT_EQ(right.selector().displayText(), "Bank A");
  EXPECT_TRUE(right.model().hasName(0));
}

struct SavedSizeCase {
  const char* label;
  const char* firstLine;
  int index;
};

class SavedSize : public Window, public ::testing::WithParamInterface<SavedSizeCase> {};

TEST_P(SavedSize, IsTakenWhenTheSettingsHoldAnEntry) {
  const std::string text = std::string(GetParam().firstLine) + "\r\n\r\n\r\n\r\n\r\n\r\nCORVANTIDE X\r\n";
  folders.settingsFile.getParentDirectory().createDirectory();
  // Writes one byte beyond the text, the terminating zero, as the window's own settings file ends
  // (531 bytes = 530 characters + 1).
  ASSERT_TRUE(folders.settingsFile.replaceWithData(text.c_str(), text.size() + 1));
  auto& w = open();
  EXPECT_EQ(w.sizeIndex(), GetParam().index);
  EXPECT_EQ(w.connection().device().rememberedDeviceName(), "CORVANTIDE X") << "the last line";
}

// The choice has ten sizes, 0 to 9. "12" lies outside them and "" is no number, so both fall back
// to the automatic 110 %, index 5.
INSTANTIATE_TEST_SUITE_P(Settings, SavedSize,
                         ::testing::Values(SavedSizeCase{"Eighty", "2", 2}, SavedSizeCase{"Largest", "9", 9},
                                           // Not an entry: the automatic size (110 % here).
                                           SavedSizeCase{"Twelve", "12", 5}, SavedSizeCase{"Empty", "", 5}),
                         [](const auto& param) { return std::string(param.param.label); });

// Which light pixels lie in the band below the button's picture, where the
// large set writes its caption.
bool hasCaption(ToolBarButton& button) {
  const auto image = Snapshot(button);
  for (int y = image.getHeight() * 6 / 7; y < image.getHeight(); ++y)
    for (int x = 0; x < image.getWidth(); ++x)
      if (image.getPixelAt(x, y).getBrightness() > 0.5f) return true;
  return false;
}

TEST_F(Window, TheToolBarSitsAtItsPlacesWithTheSmallIconsUpToEightyPercentAndTheLargeOnesFromNinety) {
  auto& w = open();
  auto& bar = w.toolBar();
  for (const auto& entry : kToolButtons) {
    SCOPED_TRACE(entry.tooltip);
    auto& button = bar.button(entry.button);
    // Every button is 14 from the top and 70 high; only x and width come from the table.
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(entry.x, 14, entry.width, 70));
    EXPECT_EQ(button.getTooltip(), entry.tooltip);
    EXPECT_NE(button.image(), nullptr);
  }
  EXPECT_EQ(bar.button(ToolButton::Cut).getTooltip(), "Cut (Ctrl + X) - Cut the highlighted patch(es). ");

  auto& size = bar.button(ToolButton::Size);
  // Item ids are 1-based and item 0 is 60 % in steps of ten, so id 3 is 80 %, id 4 is 90 % and id
  // 5 is 100 %.
  w.sizeChoice().setSelectedId(3, juce::sendNotificationSync);  // 80 %
  EXPECT_FLOAT_EQ(juce::Desktop::getInstance().getGlobalScaleFactor(), 0.8f);
  EXPECT_FALSE(bar.largeIcons());
  const auto* small = size.image();
  EXPECT_EQ(size.getButtonText(), "");
  EXPECT_FALSE(hasCaption(size));

  w.sizeChoice().setSelectedId(4, juce::sendNotificationSync);  // 90 %
  EXPECT_TRUE(bar.largeIcons());
  const auto* large = size.image();
  // The images are compared as pointers: 90 % swaps in another picture, while 100 % (below) keeps
  // the same one.
  EXPECT_NE(large, small);
  EXPECT_EQ(size.getButtonText(), "SIZE");
  EXPECT_TRUE(hasCaption(size));

  w.sizeChoice().setSelectedId(5, juce::sendNotificationSync);  // 100 %: the same set
  EXPECT_EQ(size.image(), large);
  EXPECT_EQ(w.getLocalBounds(), juce::Rectangle<int>(0, 0, 1440, 900));
}

TEST_F(Window, ASizeChoiceIsWrittenWithTheRememberedDevice) {
  auto& w = open({.unitOptions = "GR"});
  ASSERT_TRUE(waitForUnit());
  ASSERT_GE(settingsLines().size(), 7);
  EXPECT_EQ(settingsLines()[6].trim(), "") << "a new device waits for the next write";
  w.chooseSize(2);
  const auto lines = settingsLines();
  ASSERT_GE(lines.size(), 7);
  EXPECT_EQ(lines[0], "2");
  EXPECT_EQ(lines[6], "CORVANTIDE GRANDE (virtual)");
  EXPECT_EQ(folders.settingsFile.getSize(), 531) << "530 characters of text and the zero byte";
}

// A size choice moves the window to (100, 100), then up and left as far as
// the usable area (1920 x 1040 here) needs; a window larger than the area
// goes to its top left corner.
TEST_F(Window, ASizeChoiceKeepsTheWindowInTheUsableArea) {
  auto& w = open();
  // A real document window hosts the editor so its position can be read, as the window would be
  // placed on screen.
  juce::DocumentWindow host("Corvantide Manager", juce::Colours::black, juce::DocumentWindow::closeButton,
                            false);
  host.setContentNonOwned(&w, true);
  ASSERT_EQ(host.getHeight(), 928) << "the title bar and the border around the design size";
  // At 80 % the area is 1040 / 0.8 = 1300 units high, and 100 + 928 fits, so the window stays at
  // (100, 100).
  w.chooseSize(2);  // 80 %
  EXPECT_EQ(host.getPosition(), juce::Point<int>(100, 100));
  // 1040 / 1.1 = 945 units, and 945 - 928 = 17, so the window moves up to y 17 while x stays at
  // 100.
  w.chooseSize(5);  // 110 %: 945 high in the window's units, the window 928
  EXPECT_EQ(host.getPosition(), juce::Point<int>(100, 17));
  // 1040 / 1.5 = 693 units is less than the window's 928, so it goes to the area's top left
  // corner.
  w.chooseSize(9);  // 150 %
  EXPECT_EQ(host.getPosition(), juce::Point<int>(0, 0));
  // Detaches the editor first, because the fixture, not the host, owns and destroys it.
  host.clearContentComponent();
}

TEST_F(Window, TheComponentsSitAtTheirPlaces) {
  auto& w = open();
  EXPECT_EQ(w.sizeChoice().getBounds(), juce::Rectangle<int>(158, 34, 80, 30));
  EXPECT_EQ(w.sizeChoice().getNumItems(), 10);
  EXPECT_EQ(w.sizeChoice().getItemText(0), "60%");
  EXPECT_EQ(w.connectionPanel().getBounds(), juce::Rectangle<int>(826, 14, 148, 70));
  EXPECT_EQ(w.connectionPanel().getTooltip(), "Connect - Connect to device or change connection.");
  EXPECT_EQ(w.modeSwitch().getBounds(), juce::Rectangle<int>(1148, 14, 62, 70));
  EXPECT_EQ(w.modeSwitch().getTooltip(),
            "Single/Multi Mode Selector - Switch mode to manage patches and parts separately.");
  EXPECT_EQ(w.versionDisplay().getBounds(), juce::Rectangle<int>(1319, 14, 90, 70));
  EXPECT_EQ(w.statusLine().getBounds(), juce::Rectangle<int>(50, 820, 1342, 28));

  auto* logo = child<LogoLink>();
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->getBounds(), juce::Rectangle<int>(30, 15, 123, 69));
  EXPECT_TRUE(logo->getTooltip().contains("www.corvantide.example"));
  // The click goes to the recording opener, not to a browser.
  logo->triggerClick();
  ASSERT_TRUE(runUntil([&] { return !opened.empty(); }));
  EXPECT_THAT(opened, ElementsAre("https://www.corvantide.example/"));

  // The whole window paints; the status line is black.
  const auto image = w.createComponentSnapshot(w.getLocalBounds(), true, 1.0f);
  // (1300, 834) lies inside the status line's bounds (50 to 1392 across, 820 to 848 down).
  EXPECT_EQ(image.getPixelAt(1300, 834), juce::Colour(0xFF000000));
}

// The window shows before the unit is looked for: the connection opens once
// the first frame is painted.
TEST_F(Window, OpensTheConnectionAfterTheFirstFrame) {
  auto& w = open({.unitOptions = "GR"});
  // 100 ms of message loop with nothing painted leaves the unit unconnected.
  juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
  EXPECT_FALSE(w.connectionPanel().connected());
  // Taking a snapshot paints the window, which counts as the first frame and starts the
  // connection.
  w.createComponentSnapshot(w.getLocalBounds());
  // Well before the wait of a window that is never painted.
  EXPECT_TRUE(runUntil([&] { return w.connectionPanel().connected(); }, 300));
  EXPECT_TRUE(waitForUnit());
  EXPECT_EQ(w.edition(), kGrandeEdition);
}

TEST_F(Window, ConnectsToTheSimulatedGrandeShowsItsFirmwareAndForgetsItWhenItIsGone) {
  // The option string asks the simulated Grande for a set firmware version; the display shows it
  // as "1.202".
  auto& w = open({.unitOptions = "GR:version=1802"});
  ASSERT_TRUE(waitForUnit());
  EXPECT_EQ(w.edition(), kGrandeEdition);
  EXPECT_EQ(w.versionDisplay().firmwareVersion(), "1.202");
  EXPECT_TRUE(w.connectionPanel().connected());
  EXPECT_EQ(w.connectionPanel().edition(), kGrandeEdition);
  EXPECT_TRUE(w.modeSwitch().isVisible()) << "only the Grande has multi banks";

  w.modeChosen(true);
  EXPECT_TRUE(w.isMultiMode());
  // Unplugging port 0 drops the unit. Edition, firmware, connected state and the mode switch all
  // reset, and multi mode ends with them.
  ports->virtualPorts()->setPlugged(0, false);
  ASSERT_TRUE(runUntil([&] { return w.edition() == kNoEdition; }));
  EXPECT_EQ(w.versionDisplay().firmwareVersion(), "");
  EXPECT_FALSE(w.connectionPanel().connected());
  EXPECT_FALSE(w.modeSwitch().isVisible());
  EXPECT_FALSE(w.isMultiMode());
}

struct MultiCase {
  const char* label;
  // Empty means no unit, in which case multi mode is allowed.
  const char* unit;  // empty: none connected
  bool refused;
};

class MultiMode : public Window, public ::testing::WithParamInterface<MultiCase> {};

TEST_P(MultiMode, IsRefusedOnlyWithAConnectedUnitThatIsNoGrande) {
  const MultiCase& c = GetParam();
  auto& w = open({.unitOptions = c.unit});
  // With no unit there is nothing to wait for; otherwise the unit must have named itself before
  // the mode choice is judged.
  if (std::string(c.unit).empty()) {
    EXPECT_FALSE(w.connection().isConnected());
  } else {
    ASSERT_TRUE(waitForUnit());
  }
  w.modeChosen(true);
  EXPECT_EQ(w.isMultiMode(), !c.refused);
  if (c.refused)
    EXPECT_THAT(dialogs.messageBoxes, ElementsAre("Connected unit does not support Multi patch."));
  else
    EXPECT_THAT(dialogs.messageBoxes, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Units, MultiMode,
                         ::testing::Values(MultiCase{"Fullsize", "FS", true},
                                           MultiCase{"Wanderer", "WD", true},
                                           MultiCase{"Grande", "GR", false}, MultiCase{"None", "", false}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(Window, TheCommandManagerHasTheFourteenCommandsWithTheirKeys) {
  auto& w = open();
  auto& commands = w.commandManager();
  // 14 commands in all. Each entry of `kManagerCommands` is checked for its name and one default
  // key, and every entry carries the same description text.
  EXPECT_EQ(commands.getNumCommands(), 14);
  for (const auto& command : kManagerCommands) {
    SCOPED_TRACE(command.name);
    const auto* info = commands.getCommandForID(command.id);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->shortName, command.name);
    EXPECT_EQ(info->description, "shows the previous demo in the list");
    ASSERT_EQ(info->defaultKeypresses.size(), 1);
    EXPECT_EQ(info->defaultKeypresses[0], defaultKeyPress(command));
  }
  auto& keys = *commands.getKeyMappings();
  const auto ctrl = juce::ModifierKeys::commandModifier;
  EXPECT_EQ(keys.findCommandForKeyPress(juce::KeyPress('s', ctrl, 0)), 8200);
  EXPECT_EQ(commands.getNameOfCommand(8200), "Reflesh");
  EXPECT_EQ(keys.findCommandForKeyPress(juce::KeyPress(juce::KeyPress::deleteKey)), 8449);
  // Two commands share Ctrl+V. The lookup by key returns 8193, while 8961 still lists Ctrl+V as
  // its own key.
  EXPECT_EQ(keys.findCommandForKeyPress(juce::KeyPress('v', ctrl, 0)), 8193) << "Paste before View";
  EXPECT_EQ(keys.getKeyPressesAssignedToCommand(8961)[0], juce::KeyPress('v', ctrl, 0));
}

// Both the left browser's bank file and the unit's bank change behind the
// window's back; Ctrl+S reconnects, asks the unit again and both browsers
// read their banks again.
TEST_F(Window, CtrlSRefreshesBothBrowsers) {
  auto& w = open({.unitOptions = "GR"});
  ASSERT_TRUE(waitForUnit());
  auto& left = w.leftBrowser();
  auto& right = w.rightBrowser();
  ASSERT_TRUE(runUntil([&] { return right.showsUnit() && right.model().hasName(0) && waitForUnit(); }))
      << "the right browser turns to the unit";
  EXPECT_FALSE(left.showsUnit());

  // Renames slot 0 of the demo bank on disk and slot 0 of the unit's first bank behind the
  // window's back. Neither browser shows the change yet.
  CorvaDat demo;
  demo.load(folders.bankRoot.getChildFile("demo.corva").getFullPathName().toStdString());
  testkit::putPatch(demo, 0, "OUTSIDE");
  const auto renamed = testkit::makePatch("RENAMED");
  ports->virtualUnit()->withUnit([&](sim::MidiUnit& u) { u.memory().patches[0][0] = renamed; });
  EXPECT_EQ(left.model().name(0), "");
  EXPECT_NE(right.model().name(0), "RENAMED");

  EXPECT_TRUE(w.commandManager().getKeyMappings()->keyPressed(
      juce::KeyPress('s', juce::ModifierKeys::commandModifier, 0), &w));
  // Right after Ctrl+S the unit's identity is incomplete again, which shows the window reconnected
  // rather than only rereading.
  EXPECT_FALSE(w.connection().unitInfo().complete()) << "connected again, asked again";
  ASSERT_TRUE(runUntil([&] { return right.model().name(0) == "RENAMED" && waitForUnit(); }));
  EXPECT_EQ(left.model().name(0), "OUTSIDE");
  EXPECT_TRUE(right.showsUnit()) << "each browser keeps its side";
  EXPECT_EQ(w.edition(), kGrandeEdition);
}

TEST_F(Window, StatusTextsFromAnyThreadAppearAndClearSixSecondsLater) {
  auto& w = open();
  now = 1000;
  // Posted from another thread and joined before the loop runs, so the text must reach the status
  // line through the message queue.
  std::thread worker([&] { w.showStatusMessage("Import completed!"); });
  worker.join();
  ASSERT_TRUE(runUntil([&] { return w.statusLine().getText() == "Import completed!"; }));
  now = 7000;
  // 7000 - 1000 = 6000 ms have passed, so the next tick clears the text.
  w.statusLine().tick();
  EXPECT_EQ(w.statusLine().getText(), "");
}

TEST_F(Window, BackupAndRestoreNeedAUnit) {
  auto& w = open();
  // With no unit, Backup only asks for a connection in the status line, and Restore asks nothing
  // at all.
  w.toolButtonPressed(ToolButton::Backup);
  EXPECT_EQ(w.statusLine().getText(), "Please connnect to Corvantide first.");
  w.toolButtonPressed(ToolButton::Restore);
  EXPECT_THAT(dialogs.asked, IsEmpty());
}

// The whole unit into a file and back through the tool bar: the file choice
// starts in the backup folder with the Grande's mask, the progress dialog
// comes and goes, and a restore after the unit changed brings it back.
TEST_F(Window, BacksTheUnitUpAndRestoresItThroughTheToolBar) {
  auto& w = open({.unitOptions = "GR"});
  ASSERT_TRUE(waitForUnit());
  auto* unit = ports->virtualUnit();
  sim::UnitMemory before;
  // Copies the unit's memory before the backup so the restore can be compared with it.
  unit->withUnit([&](sim::MidiUnit& u) { before = u.memory(); });

  w.toolButtonPressed(ToolButton::Backup);
  ASSERT_THAT(dialogs.asked, ElementsAre("new backup"));
  EXPECT_EQ(dialogs.fileChoices[0].mask, "*.corvagrdbackup");
  EXPECT_EQ(dialogs.fileChoices[0].folder, folders.backup);
  const auto file = folders.backup.getChildFile("unit.corvagrdbackup");
  // Answers the file chooser; the backup then runs with its progress dialog, allowing up to two
  // minutes.
  dialogs.pathAnswers[0](file.getFullPathName().toStdString());
  ASSERT_TRUE(runUntil([&] { return dialogs.transfer.isOpen; }));
  ASSERT_TRUE(runUntil([&] { return !dialogs.transfer.isOpen && w.connection().engine().idle(); }, 120000));
  // The file is written away from the message thread, so its writes are finished before the file
  // is read.
  w.connection().finishBackupWrites();
  BackupImage image;
  ASSERT_TRUE(image.readBackupFile(file.getFullPathName().toStdString()));
  for (int b = 0; b < kBackupSingleBanks; ++b) EXPECT_TRUE(image.isBankComplete(b)) << b;

  // Overwrites bank 0 on the unit; the restore must bring back the copy taken before the backup.
  unit->withUnit([](sim::MidiUnit& u) { u.memory().patches[0] = u.memory().patches[1]; });
  w.toolButtonPressed(ToolButton::Restore);
  ASSERT_THAT(dialogs.asked, ElementsAre("new backup", "existing backup"));
  dialogs.pathAnswers[1](file.getFullPathName().toStdString());
  // The restore asks for the file first and then shows the warning, whose yes starts it.
  ASSERT_THAT(dialogs.asked, ElementsAre("new backup", "existing backup", "WARNING!"));
  dialogs.confirmAnswers[0](true);
  ASSERT_TRUE(runUntil([&] { return dialogs.transfer.isOpen; }));
  ASSERT_TRUE(runUntil([&] { return !dialogs.transfer.isOpen && w.connection().engine().idle(); }, 120000));
  unit->withUnit([&](sim::MidiUnit& u) { EXPECT_EQ(u.memory().patches[0], before.patches[0]); });
}

// A restore whose unit stops answering before the tuning tables are stored:
// the banks are in the unit's flash already, and the box that stays says so,
// in the command line's words.
TEST_F(Window, ARestoreThatFailsLateSaysWhichBanksTheUnitStored) {
  auto& w = open({.unitOptions = "FS"});
  ASSERT_TRUE(waitForUnit());
  auto* unit = ports->virtualUnit();
  const auto file = folders.backup.getChildFile("unit.corvabackup");
  w.toolButtonPressed(ToolButton::Backup);
  dialogs.pathAnswers[0](file.getFullPathName().toStdString());
  ASSERT_TRUE(runUntil([&] { return dialogs.transfer.isOpen; }));
  ASSERT_TRUE(runUntil([&] { return !dialogs.transfer.isOpen && w.connection().engine().idle(); }, 120000));
  w.connection().finishBackupWrites();
  sim::UnitMemory backedUp;
  unit->withUnit([&](sim::MidiUnit& u) {
    // Keeps the flash as backed up. Bank 2 in memory is then changed, and the unit is muted for
    // the tuning request, so a restore fails after the banks are stored.
    backedUp = u.flash();
    u.memory().patches[2] = u.memory().patches[0];
    u.faults().mute.insert(REQ_SET_MICRO_TUNING);
  });

  w.toolButtonPressed(ToolButton::Restore);
  dialogs.pathAnswers[1](file.getFullPathName().toStdString());
  dialogs.confirmAnswers[0](true);
  ASSERT_TRUE(runUntil([&] { return dialogs.transfer.isOpen; }));
  // No progress close is awaited here; the failure shows as a message box that stays.
  ASSERT_TRUE(runUntil([&] { return !dialogs.messageBoxes.empty(); }, 120000));
  EXPECT_THAT(dialogs.messageBoxes,
              ElementsAre("The restore did not finish; restored and stored in flash: A, B, C, D, E, F, G, H; "
                          "not stored in flash (the unit keeps what it had stored): the favourites and "
                          "tuning tables."));
  unit->withUnit([&](sim::MidiUnit& u) {
    // Bank 2 is back in memory and the flash matches the backup, as the box says.
    EXPECT_EQ(u.memory().patches[2], backedUp.patches[2]);
    EXPECT_EQ(u.flash().patches, backedUp.patches);
  });
}

// The file is written away from the message thread; a writing that fails
// reaches the status line all the same.
TEST_F(Window, ABackupThatCannotBeWrittenSaysSoInTheStatusLine) {
  auto& w = open({.unitOptions = "FS"});
  ASSERT_TRUE(waitForUnit());
  w.toolButtonPressed(ToolButton::Backup);
  // The `missing` folder is never created, so writing the file fails with the system's error.
  const auto file = folders.backup.getChildFile("missing/unit.corvabackup").getFullPathName();
  dialogs.pathAnswers[0](file.toStdString());
  ASSERT_TRUE(runUntil([&] { return dialogs.transfer.isOpen; }));
  ASSERT_TRUE(runUntil([&] { return !dialogs.transfer.isOpen && w.connection().engine().idle(); }, 120000));
  // The failure comes from the writing thread and must still reach the status line.
  EXPECT_TRUE(runUntil([&] {
    return w.statusLine().getText() == "Backup failed: cannot write " + file + ": No such file or directory";
  })) << w.statusLine().getText();
}

}  // namespace
}  // namespace corvantide::testkit

namespace corvantide::testkit {
namespace {

// Closing during a backup asks first; No keeps it going, Yes cancels it as
// the Cancel button does (the unit leaves its silent mode) and then quits.
TEST_F(Window, ClosingDuringABackupAsksAndCancelsItBeforeQuitting) {
  auto& w = open({.unitOptions = "GR"});
  ASSERT_TRUE(waitForUnit());
  int quits = 0;
  // With no transfer running, nothing is asked and the quit callback runs at once.
  w.requestClose([&] { ++quits; });
  EXPECT_EQ(quits, 1) << "nothing runs: the window quits at once";

  w.toolButtonPressed(ToolButton::Backup);
  dialogs.pathAnswers[0](folders.backup.getChildFile("unit.corvagrdbackup").getFullPathName().toStdString());
  ASSERT_TRUE(runUntil([&] { return dialogs.transfer.isOpen; }));
  w.requestClose([&] { ++quits; });
  ASSERT_EQ(dialogs.asked.back(), ManagerEditor::kCloseDuringTransferText);
  // No keeps the backup going; the loop is then pumped for 200 ms, long enough for a quit that was
  // posted to the queue to run.
  dialogs.yesNoAnswers.back()(false);
  runUntil([] { return false; }, 200);
  EXPECT_TRUE(w.isTransferring());
  EXPECT_EQ(quits, 1);

  w.requestClose([&] { ++quits; });
  // Yes cancels the transfer and then quits, within the window's cancel wait plus five seconds.
  dialogs.yesNoAnswers.back()(true);
  ASSERT_TRUE(runUntil([&] { return quits == 2; }, ManagerEditor::kCancelWaitMs + 5000));
  EXPECT_FALSE(w.isTransferring());
  bool silent = true;
  // After the cancel the unit has left its silent mode, as it does after the Cancel button.
  ports->virtualUnit()->withUnit([&](sim::MidiUnit& u) { silent = u.silent(); });
  EXPECT_FALSE(silent);
}

}  // namespace
}  // namespace corvantide::testkit
