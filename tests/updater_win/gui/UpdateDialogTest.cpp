// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_win/gui/UpdateDialog.h"

#include <gtest/gtest.h>

#include "tests/support/Snapshot.h"
#include "updater_widgets/UpdaterFont.h"
#include "updater_win/gui/UpdateWindowLook.h"

namespace corvantide {
namespace {

using testkit::AreaOf;
using testkit::PixelsOf;
using testkit::Snapshot;

// The same orange and dark that the message-box tests expect, checked here against the main
// window.
const juce::Colour kOrange(0xE5, 0x72, 0x24);
const juce::Colour kDark(0x43, 0x19, 0x0F);

class UpdateDialogTest : public ::testing::Test {
 protected:
  // After JUCE is up: its default look, which holds the face, lives as long
  // as JUCE does.
  void SetUp() override { ASSERT_TRUE(UpdaterFont::install()); }

  juce::ScopedJuceInitialiser_GUI gui_;
  // Built after gui_, so JUCE is running when the dialog is constructed; the fixture does not size
  // it.
  UpdateDialog dialog_;
};

TEST_F(UpdateDialogTest, ShowsEveryControlWithItsTextTopToBottom) {
  dialog_.setVersionLabel("Updater 2.1.0");
  // The dialog sizes itself to 768 by 405 on construction.
  EXPECT_EQ(dialog_.getWidth(), 768);
  EXPECT_EQ(dialog_.getHeight(), 405);
  // Texts in the dialog's label order; "STEP 4 " keeps its trailing space and the overall-progress
  // label is empty before a run.
  const juce::StringArray expected = {"Updater 2.1.0",
                                      "STEP 1",
                                      "Connect your Corvantide to your computer via USB.",
                                      "STEP 2",
                                      "Power up your Corvantide while holding the ARP ON + LATCH buttons.",
                                      "When you see the CORVANTIDE logo, release the buttons.",
                                      "STEP 4 ",
                                      "UPDATE PROGRESS",
                                      "",  // the whole run's progress, empty before a run
                                      "Do not disconnect your Corvantide while the update is taking place!",
                                      "STEP 5",
                                      "Reboot your Corvantide",
                                      "Sub board matched failed, pass."};
  EXPECT_EQ(dialog_.labelTexts(), expected);
  EXPECT_EQ(dialog_.selectFileButton().getButtonText(), "SELECT DAT FILE");
  EXPECT_EQ(dialog_.startUpdateButton().getButtonText(), "START UPDATE");
  EXPECT_FALSE(dialog_.note().isVisible());
  // The path box and the counter display values only; the user cannot type into them.
  EXPECT_TRUE(dialog_.pathBox().isReadOnly());
  EXPECT_TRUE(dialog_.counter().isReadOnly());

  // Top to bottom in the table's order; a row's controls left to right.
  const std::vector<juce::Component*> order = {&dialog_.versionLabel(),    &dialog_.pathBox(),
                                               &dialog_.detailsButton(),   &dialog_.selectFileButton(),
                                               &dialog_.overallProgress(), &dialog_.progressBar(),
                                               &dialog_.counter(),         &dialog_.startUpdateButton(),
                                               &dialog_.warning(),         &dialog_.note()};
  // Each control must start at or below the previous one's bottom, with 4 pixels of overlap
  // allowed, or to its right when on the same row.
  for (size_t i = 1; i < order.size(); ++i) {
    const auto before = order[i - 1]->getBounds(), after = order[i]->getBounds();
    EXPECT_TRUE(after.getY() >= before.getBottom() - 4 || after.getX() >= before.getRight()) << i;
  }
  // Every text fits in its control.
  for (juce::Component* child : dialog_.getChildren()) {
    // Only labels are measured: each text's width in its own font must not exceed the label's
    // width.
    if (auto* label = dynamic_cast<juce::Label*>(child)) {
      EXPECT_LE(label->getFont().getStringWidthFloat(label->getText()), label->getWidth())
          << label->getText();
    }
  }
}

TEST_F(UpdateDialogTest, DrawsInTheWindowsColours) {
  dialog_.setVersionLabel("Updater 2.1.0");
  dialog_.setPath("/home/user/firmware/CorvantideFS_2.1.dat");
  dialog_.setProgress(50);
  dialog_.setCounter("2/3");
  dialog_.showNote("Sub board matched failed, pass.");
  const juce::Image image = Snapshot(dialog_);
  testkit::KeepPicture(image, "updater-window-headless.png");

  // Labels white, the warning and the note orange, the counter black on
  // the read-only box's grey.
  EXPECT_GT(PixelsOf(image, AreaOf(dialog_.versionLabel(), dialog_), juce::Colours::white, 2), 30);
  EXPECT_GT(PixelsOf(image, AreaOf(dialog_.warning(), dialog_), kOrange, 2), 100);
  EXPECT_EQ(PixelsOf(image, AreaOf(dialog_.warning(), dialog_), juce::Colours::white, 2), 0);
  EXPECT_GT(PixelsOf(image, AreaOf(dialog_.note(), dialog_), kOrange, 2), 100);
  const juce::Rectangle<int> counter = AreaOf(dialog_.counter(), dialog_);
  EXPECT_GT(PixelsOf(image, counter, juce::Colours::black, 2), 20);
  // Three pixels in from the counter's left edge, at mid-height, is the read-only grey F0F0F0.
  EXPECT_EQ(image.getPixelAt(counter.getX() + 3, counter.getCentreY()), juce::Colour(0xF0, 0xF0, 0xF0));

  // The bar: orange up to its middle, the track beyond.
  const juce::Rectangle<int> bar = AreaOf(dialog_.progressBar(), dialog_);
  // At 50 percent the quarter point is filled orange and the three-quarter point shows the E6E6E6
  // track.
  EXPECT_EQ(image.getPixelAt(bar.getX() + bar.getWidth() / 4, bar.getCentreY()), kOrange);
  EXPECT_EQ(image.getPixelAt(bar.getX() + bar.getWidth() * 3 / 4, bar.getCentreY()),
            juce::Colour(0xE6, 0xE6, 0xE6));

  // Buttons: a frame, the inside from 2 pixels in filled dark, a white caption.
  for (DarkButton* button : {&dialog_.selectFileButton(), &dialog_.startUpdateButton()}) {
    const juce::Rectangle<int> area = AreaOf(*button, dialog_);
    EXPECT_EQ(image.getPixelAt(area.getX() + 2, area.getY() + 2), kDark) << button->getButtonText();
    // Dark from 2 pixels inside both corners, while the pixel 1 in from the left edge belongs to
    // the frame.
    EXPECT_EQ(image.getPixelAt(area.getRight() - 3, area.getBottom() - 3), kDark);
    EXPECT_NE(image.getPixelAt(area.getX() + 1, area.getCentreY()), kDark);
    EXPECT_GT(PixelsOf(image, area.reduced(2), juce::Colours::white, 2), 60);
  }
}

TEST_F(UpdateDialogTest, KeyboardReachesEveryButton) {
  int selected = 0, started = 0, closed = 0, about = 0;
  dialog_.onSelectFile = [&] { ++selected; };
  dialog_.onStartUpdate = [&] { ++started; };
  dialog_.onClose = [&] { ++closed; };
  dialog_.onAbout = [&] { ++about; };

  // Return anywhere presses the default button; a focused button takes
  // Space and Return itself.
  EXPECT_TRUE(dialog_.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
  EXPECT_TRUE(dialog_.startUpdateButton().keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
  EXPECT_TRUE(dialog_.startUpdateButton().keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
  // A button's click comes as a message.
  juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
  dialog_.enableStartUpdate(false);
  EXPECT_FALSE(dialog_.startUpdateButton().keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
  dialog_.enableSelectFile(false);
  dialog_.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
  dialog_.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
  dialog_.keyPressed(juce::KeyPress(juce::KeyPress::F1Key));
  juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(about, 1);

  // Tab order: the two buttons and Details... (when enabled), the window
  // menu, the path box.
  dialog_.enableSelectFile(true);
  dialog_.enableStartUpdate(true);
  for (juce::Component* c : std::initializer_list<juce::Component*>{
           &dialog_.pathBox(), &dialog_.selectFileButton(), &dialog_.startUpdateButton(),
           &dialog_.detailsButton(), &dialog_.menuButton()}) {
    // Each control in the tab order must accept keyboard focus.
    EXPECT_TRUE(c->getWantsKeyboardFocus()) << c->getName();
  }
  const auto traverser = dialog_.createKeyboardFocusTraverser();
  EXPECT_EQ(traverser->getNextComponent(&dialog_.selectFileButton()), &dialog_.startUpdateButton());
  EXPECT_EQ(traverser->getNextComponent(&dialog_.startUpdateButton()), &dialog_.detailsButton());
  EXPECT_EQ(traverser->getNextComponent(&dialog_.detailsButton()), &dialog_.menuButton());
  dialog_.enableStartUpdate(false);
  dialog_.enableDetails(false);
  // Disabled buttons are skipped: from SELECT DAT FILE, focus goes straight to the window menu.
  EXPECT_EQ(traverser->getNextComponent(&dialog_.selectFileButton()), &dialog_.menuButton());
  // The read-only counter stays out of the tab order.
  EXPECT_FALSE(dialog_.counter().getWantsKeyboardFocus());
}

// A path whose bytes are no UTF-8 shows them as replacement characters
// rather than blanks; the whole run's text fits beside the heading.
TEST_F(UpdateDialogTest, ShowsPathsAndTheWholeRunAsTheyAre) {
  // A lone byte 0xE9 is no valid UTF-8, so it must show as U+FFFD, whose UTF-8 bytes are EF BF BD.
  dialog_.setPath("/home/user/caf\xE9.dat");
  EXPECT_EQ(dialog_.pathBox().getText(), juce::String::fromUTF8("/home/user/caf\xEF\xBF\xBD.dat"));
  dialog_.setOverallProgress("84.1 MB of 84.1 MB, about 1 h 5 min left");
  const juce::Label& overall = dialog_.overallProgress();
  // The label may squeeze its text down to its minimum horizontal scale; at that scale the longest
  // run text must fit.
  EXPECT_LE(overall.getFont().getStringWidthFloat(overall.getText()) * overall.getMinimumHorizontalScale(),
            overall.getWidth());
  dialog_.setOverallProgress("120.0 kB of 301.0 kB, about 12 s left");
  const juce::Image image = Snapshot(dialog_);
  testkit::KeepPicture(image, "updater-window-overall.png");
  EXPECT_GT(PixelsOf(image, AreaOf(overall, dialog_), juce::Colours::white, 2), 100);
  // Details... presses as the other buttons do.
  int details = 0;
  dialog_.onDetails = [&] { ++details; };
  // Space on the focused Details... button presses it like any other button, and the click arrives
  // once the loop runs.
  EXPECT_TRUE(dialog_.detailsButton().keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
  juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
  EXPECT_EQ(details, 1);
}

TEST_F(UpdateDialogTest, TakesOneDroppedPackageWhileSelectingIsAllowed) {
  std::vector<std::string> dropped;
  dialog_.onFileDropped = [&](const std::string& path) { dropped.push_back(path); };
  // One file with a .dat extension is accepted in any letter case; two files, or another
  // extension, are refused.
  EXPECT_TRUE(dialog_.isInterestedInFileDrag({"/tmp/a.DAT"}));
  EXPECT_FALSE(dialog_.isInterestedInFileDrag({"/tmp/a.dat", "/tmp/b.dat"}));
  EXPECT_FALSE(dialog_.isInterestedInFileDrag({"/tmp/a.txt"}));
  dialog_.filesDropped({"/tmp/a.dat"}, 10, 10);
  // Once selecting is disabled, drops are refused and ignored, so only the first path is recorded.
  dialog_.enableSelectFile(false);
  EXPECT_FALSE(dialog_.isInterestedInFileDrag({"/tmp/a.dat"}));
  dialog_.filesDropped({"/tmp/b.dat"}, 10, 10);
  EXPECT_EQ(dropped, std::vector<std::string>{"/tmp/a.dat"});
}

TEST(UpdaterFont, RefusesFontDataItCannotRead) {
  const juce::ScopedJuceInitialiser_GUI gui;
  const char garbage[] = "not a font at all";
  // Unreadable font data is refused, and the built-in face can still be installed afterwards.
  EXPECT_FALSE(UpdaterFont::install(garbage, sizeof garbage));
  EXPECT_TRUE(UpdaterFont::install());
  // Once installed, a bold 21-point default font resolves to Liberation Sans.
  EXPECT_EQ(juce::Font(21.0f, juce::Font::bold).getTypefacePtr()->getName(), "Liberation Sans");
  UpdaterFont::uninstall();
}

}  // namespace
}  // namespace corvantide
