// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/support/Snapshot.h"
#include "updater_widgets/PackageChooser.h"
#include "updater_widgets/UpdaterFont.h"
#include "updater_win/gui/AboutBox.h"
#include "updater_win/gui/PackageDetailsBox.h"
#include "updater_win/gui/UpdaterMessageBox.h"

namespace corvantide {
namespace {

using testkit::PixelsOf;
using testkit::Snapshot;

// Orange is the colour expected for error text and for the passed-over row; dark is the expected
// button fill.
const juce::Colour kOrange(0xE5, 0x72, 0x24);
const juce::Colour kDark(0x43, 0x19, 0x0F);

class BoxTest : public ::testing::Test {
 protected:
  // After JUCE is up: its default look, which holds the face, lives as long
  // as JUCE does.
  void SetUp() override { ASSERT_TRUE(UpdaterFont::install()); }

  // Runs what the boxes posted (their answers come after their handlers).
  void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil(20); }

  // Declared before owner_, so JUCE is set up before the component is built and shut down only
  // after it is destroyed, because members are destroyed in reverse order.
  juce::ScopedJuceInitialiser_GUI gui_;
  // The parent each BoxQueue below shows its boxes over.
  juce::Component owner_;
};

// error selects the orange text, choice selects Continue/Exit instead of OK, and text is the
// colour expected in the message area.
struct BoxLook {
  bool error;
  bool choice;
  juce::Colour text;
};

void PrintTo(const BoxLook& look, std::ostream* os) {
  *os << (look.error ? "error" : "info") << (look.choice ? " with Continue/Exit" : " with OK");
}

class MessageBoxLooks : public BoxTest, public ::testing::WithParamInterface<BoxLook> {};

TEST_P(MessageBoxLooks, TextColourAndButtons) {
  const BoxLook& look = GetParam();
  UpdaterMessageBox box("Update error. Failed to open USB device.", look.error, look.choice);
  // Called directly so the buttons are placed before the snapshot is taken and before their bounds
  // are read.
  box.resized();
  const juce::Image image = Snapshot(box);
  testkit::KeepPicture(image, std::string("updater-box-") + (look.error ? "error" : "info") +
                                  (look.choice ? "-choice" : "") + ".png");
  // The text area is everything above the OK button's top edge.
  const juce::Rectangle<int> textArea = box.getLocalBounds().withBottom(box.okButton().getY());
  EXPECT_GT(PixelsOf(image, textArea, look.text, 2), 100);
  EXPECT_EQ(box.okButton().getButtonText(), look.choice ? "Continue" : "OK");
  EXPECT_EQ(box.exitButton().isVisible(), look.choice);
  // The Exit button's caption is "Exit" even when the button is hidden.
  EXPECT_EQ(box.exitButton().getButtonText(), "Exit");
  const juce::Rectangle<int> ok = box.okButton().getBounds();
  // Two pixels in from the button's corner lies its dark fill, inside the frame; the white caption
  // is counted within the two-pixel inset.
  EXPECT_EQ(image.getPixelAt(ok.getX() + 2, ok.getY() + 2), kDark);
  EXPECT_GT(PixelsOf(image, ok.reduced(2), juce::Colours::white, 2), 30);
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxLooks,
                         ::testing::Values(BoxLook{false, false, juce::Colours::white},
                                           BoxLook{true, false, kOrange},
                                           BoxLook{false, true, juce::Colours::white}),
                         [](const auto& param) {
                           // Yields Info, Error and InfoChoice as the case names.
                           return std::string(param.param.error ? "Error" : "Info") +
                                  (param.param.choice ? "Choice" : "");
                         });

TEST_F(BoxTest, AnswersFromButtonsKeysAndTheCloseBox) {
  std::vector<int> answers;
  BoxQueue boxes(owner_);
  const auto ask = [&](bool choice) {
    boxes.show("Corvantide Updater", std::make_unique<UpdaterMessageBox>("Question", false, choice),
               [&](int answer) { answers.push_back(answer); });
  };
  // The message box inside whichever window the queue is showing now; it is re-read after each
  // answer because the current window changes.
  const auto current = [&] { return dynamic_cast<UpdaterMessageBox*>(&boxes.current()->content()); };

  // Asked at once, shown one at a time in the order asked.
  for (int i = 0; i < 5; ++i) ask(true);
  // Five asked: one showing, four waiting.
  EXPECT_EQ(boxes.waiting(), 4u);
  ASSERT_NE(boxes.current(), nullptr);
  EXPECT_EQ(boxes.current()->getName(), "Corvantide Updater");
  EXPECT_TRUE(boxes.current()->isCurrentlyModal());

  // The answers traced: Continue gives 0, then Space on Exit, Return, Escape and the close box
  // each give 1, making {0, 1, 1, 1, 1}.
  current()->okButton().triggerClick();  // Continue
  settle();
  // Space on the focused Exit button presses it directly.
  current()->exitButton().keyPressed(juce::KeyPress(juce::KeyPress::spaceKey));  // Exit
  settle();
  // In a question Exit is the default: a stray Return goes on with nothing.
  ASSERT_EQ(current()->defaultButton(), &current()->exitButton());
  current()->exitButton().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
  settle();
  boxes.current()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));  // Escape: Exit
  settle();
  boxes.current()->closeButtonPressed();  // the close box: Exit
  settle();
  EXPECT_EQ(answers, (std::vector<int>{0, 1, 1, 1, 1}));
  // After the fifth answer the queue is empty.
  EXPECT_EQ(boxes.current(), nullptr);

  // A box answers once, however often it is asked to.
  ask(false);
  EXPECT_EQ(current()->defaultButton(), &current()->okButton());
  current()->okButton().triggerClick();
  // The second click on an already answered box adds nothing, so the answer count goes from 5 to
  // 6, not 7.
  current()->okButton().triggerClick();
  settle();
  EXPECT_EQ(answers.size(), 6u);
}

TEST_F(BoxTest, AnAnswerMayAskForTheNextBox) {
  BoxQueue boxes(owner_);
  int answered = 0;
  // The handler queues a new box from inside an answer; it must become current once the first box
  // is gone.
  boxes.show("Corvantide Updater", std::make_unique<UpdaterMessageBox>("First", false, false), [&](int) {
    ++answered;
    boxes.show("Corvantide Updater", std::make_unique<UpdaterMessageBox>("Second", false, false),
               [&](int) { ++answered; });
  });
  boxes.current()->closeButtonPressed();
  settle();
  ASSERT_NE(boxes.current(), nullptr);
  EXPECT_EQ(dynamic_cast<UpdaterMessageBox&>(boxes.current()->content()).text(), "Second");
  boxes.current()->closeButtonPressed();
  settle();
  EXPECT_EQ(answered, 2);
}

TEST_F(BoxTest, AboutBoxShowsTheVersionInWhiteAndAnOkButton) {
  AboutBox about("Corvantide Updater Version 2.1.0", nullptr);
  about.resized();
  const juce::Image image = Snapshot(about);
  testkit::KeepPicture(image, "updater-about-headless.png");
  EXPECT_EQ(about.versionText(), "Corvantide Updater Version 2.1.0");
  EXPECT_EQ(about.okButton().getButtonText(), "OK");
  // White version text is expected inside this fixed rectangle of the snapshot.
  EXPECT_GT(PixelsOf(image, {112, 36, about.getWidth() - 136, 64}, juce::Colours::white, 2), 100);
  const juce::Rectangle<int> ok = about.okButton().getBounds();
  EXPECT_EQ(image.getPixelAt(ok.getX() + 2, ok.getY() + 2), kDark);
}

}  // namespace
}  // namespace corvantide

namespace corvantide {
namespace {

// Builds mainComponents main-board rows plus one passed-over sub-board row; totalBytes stays
// 301000 whatever the count.
PackageDetails Details(size_t mainComponents) {
  PackageDetails details;
  details.edition = "Corvantide Fullsize";
  for (size_t i = 0; i < mainComponents; ++i)
    details.components.push_back({"R8 code", "2.1", 300000, "main board", ""});
  details.components.push_back({"stm32 code", "", 1000, "sub-board controller (STM32)",
                                "passed over on a GD32 sub-board, which stops the update"});
  details.totalBytes = 301000;
  return details;
}

// What the package holds, white on the background, the passed-over row in
// orange, the file name heading it; a long list scrolls in a box of a
// normal size.
TEST_F(BoxTest, PackageDetailsBoxShowsEveryComponentAndKeepsANormalSize) {
  // The 300-character folder name forces the heading to be shortened; it must still end with the
  // file name and fit the box's width less 48 pixels.
  PackageDetailsBox box("/home/user/" + std::string(300, 'f') + "/CorvantideFS_2.1.dat", Details(2));
  box.resized();
  const juce::Image image = Snapshot(box);
  testkit::KeepPicture(image, "updater-details-box.png");
  EXPECT_TRUE(box.heading().endsWith("/CorvantideFS_2.1.dat")) << box.heading();
  EXPECT_LE(UpdaterFont::boxes(21.0f).getStringWidthFloat(box.heading()), box.getWidth() - 48);
  EXPECT_EQ(box.table().rowCount(), 6);  // edition, three components, the passed-over row, the total
  const juce::Rectangle<int> table = box.getLocalArea(&box.table(), box.table().getLocalBounds());
  const int row = box.table().rowHeight();
  // The first three rows are white; the row that begins four row heights down is the orange
  // passed-over row.
  EXPECT_GT(PixelsOf(image, table.withHeight(row * 3), juce::Colours::white, 2), 200);
  EXPECT_GT(PixelsOf(image, table.withTrimmedTop(row * 4).withHeight(row), kOrange, 2), 100);
  EXPECT_EQ(box.defaultButton(), &box.okButton());
  // Two components fit without scrolling, so no vertical scroll bar may show.
  EXPECT_FALSE(box.viewport().isVerticalScrollBarShown() &&
               box.viewport().getVerticalScrollBar().isVisible());

  // Forty main rows exceed the box: it stays at most 600 pixels high, and the table, taller than
  // its viewport, scrolls.
  PackageDetailsBox many("/fw.dat", Details(40));
  many.resized();
  testkit::KeepPicture(Snapshot(many), "updater-details-box-long.png");
  EXPECT_LE(many.getHeight(), 600);
  EXPECT_GT(many.table().getHeight(), many.viewport().getHeight());
  EXPECT_TRUE(many.viewport().getVerticalScrollBar().isVisible());
}

TEST(PackageChooserTest, OpensOnlyExistingFilesWithinThePathLimit) {
  const juce::ScopedJuceInitialiser_GUI gui;
  // createTempFile only picks an unused name; createDirectory turns it into the folder holding the
  // package.
  const juce::File folder = juce::File::createTempFile("chooser");
  ASSERT_TRUE(folder.createDirectory());
  const juce::File package = folder.getChildFile("fw.dat");
  ASSERT_TRUE(package.replaceWithText("R8Pack"));

  // Runs one chooser on one file. It checks that opening, the answer callback and the chosen path
  // happen together, and returns whether the file opened and whether the file-type list shows.
  const auto open = [&](const juce::File& file, size_t maxPath, std::vector<PackageChooser::Filter> filters) {
    auto chosen = std::make_shared<std::optional<std::string>>();
    PackageChooser chooser("Open the update file", std::move(filters), maxPath, chosen, folder);
    std::vector<int> answers;
    chooser.answer = [&](int a) { answers.push_back(a); };
    const bool opened = chooser.openFile(file);
    EXPECT_EQ(opened, !answers.empty());
    EXPECT_EQ(chosen->has_value(), opened);
    return std::make_pair(opened, chooser.fileTypes().isVisible());
  };
  const std::vector<PackageChooser::Filter> two = {{"Data file(*.dat)", "*.dat"}, {"all file(*.*)", "*"}};
  EXPECT_EQ(open(package, 260, two), std::make_pair(true, true));
  // A missing file, a folder, and a path one character longer than the limit are each refused.
  EXPECT_EQ(open(folder.getChildFile("missing.dat"), 260, two).first, false);
  EXPECT_EQ(open(folder, 260, two).first, false);
  const size_t length = static_cast<size_t>(package.getFullPathName().length());
  EXPECT_EQ(open(package, length - 1, two).first, false);
  // One file type: nothing to choose between.
  EXPECT_EQ(open(package, 4096, {{"dat files", "*.dat"}}), std::make_pair(true, false));
  folder.deleteRecursively();
}

}  // namespace
}  // namespace corvantide
