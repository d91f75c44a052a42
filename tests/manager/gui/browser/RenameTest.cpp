// SPDX-License-Identifier: GPL-3.0-or-later
// The rename dialog: its editors, the name checks when it answers, and the
// part names derived from the multi name.
#include <gtest/gtest.h>

#include "manager/data/EditMessages.h"
#include "manager/gui/browser/RenameDialog.h"
#include "tests/manager/gui/browser/DesktopSession.h"

namespace corvantide {
namespace {

// Fixture for dialog tests: every dialog gets the title, the given names, a limit of 16 and a
// status line that appends each text it is handed to status, so a test can check the last message
// and whether any message came at all.
class RenameDialogTest : public testing::Test {
 protected:
  testkit::DesktopSession desktop_;
  std::vector<std::string> status;
  StatusLine statusLine = [this](const juce::String& text) { status.push_back(text.toStdString()); };

  // One name builds the single-data dialog and three names build the multi dialog with upper and
  // lower editors, as the layout test shows.
  std::unique_ptr<RenameDialog> dialog(const juce::StringArray& names) {
    return std::make_unique<RenameDialog>("Rename Patch", names, 16, statusLine);
  }
};

// The answer from namesFor(1) is the typed names only if each one passes; otherwise it is empty
// and the last status text is the failing check's message. namesFor(0) must be empty and report
// nothing, whatever was typed.
TEST_F(RenameDialogTest, ChecksEveryNameBeforeAnswering) {
  struct Case {
    juce::StringArray typed;
    juce::StringArray answer;
    const char* message;
  };
  // "Sixteen chars ok" is exactly 16 characters and passes, while 17 is too long. The é byte pair
  // and a slash are illegal, but an inner blank is allowed. In a multi case, one bad part refuses
  // all three.
  const Case cases[] = {
      {{"Sixteen chars ok"}, {"Sixteen chars ok"}, ""},
      {{"Seventeen chars!!"}, {}, messages::kNameTooLong},
      {{"Caf\xc3\xa9"}, {}, messages::kNameIllegal},
      {{"Lead/Pad"}, {}, messages::kNameIllegal},
      {{"With blank"}, {"With blank"}, ""},
      {{""}, {""}, ""},  // the empty name is the caller's refusal
      {{"Good", "Good-U", "Bad?"}, {}, messages::kNameIllegal},
      {{"Good", "Good-U", "Good-L"}, {"Good", "Good-U", "Good-L"}, ""},
  };
  for (const auto& c : cases) {
    status.clear();
    // The old names only choose the dialog's shape, because the typed text replaces them.
    auto window = dialog(c.typed.size() == 1 ? juce::StringArray{"old"} : juce::StringArray{"m", "u", "l"});
    window->getTextEditor(kMultiNameEditor)->setText(c.typed[0]);
    // Only the three-name dialog has part editors to fill.
    if (c.typed.size() == 3) {
      window->getTextEditor(kUpperNameEditor)->setText(c.typed[1]);
      window->getTextEditor(kLowerNameEditor)->setText(c.typed[2]);
    }
    EXPECT_EQ(window->namesFor(1), c.answer) << c.typed.joinIntoString("|");
    // An empty status stands for no message, so passing cases must leave status untouched.
    EXPECT_EQ(status.empty() ? std::string() : status.back(), c.message) << c.typed.joinIntoString("|");
    // Clearing first lets the next checks prove that namesFor(0) posts no text.
    status.clear();
    EXPECT_TRUE(window->namesFor(0).isEmpty());
    EXPECT_TRUE(status.empty());
  }
}

// A refused okPressed keeps the dialog modal with the typed text and the problem shown, and a
// valid second try ends the modal state.
TEST_F(RenameDialogTest, ABadNameKeepsTheDialogOpenWithTheTypedNameAndTheProblemInIt) {
  auto window = dialog({"old"});
  window->enterModalState(false);
  window->getTextEditor(kMultiNameEditor)->setText("Bad/Name");
  window->okPressed();
  EXPECT_TRUE(window->isCurrentlyModal());
  EXPECT_EQ(window->getTextEditorContents(kMultiNameEditor), "Bad/Name");
  EXPECT_EQ(window->shownProblem(), messages::kNameIllegal);
  window->getTextEditor(kMultiNameEditor)->setText("Good Name");
  window->okPressed();
  EXPECT_FALSE(window->isCurrentlyModal());
}

// A single name gets only the multi-name editor, no toggle and exactly OK then Cancel in child
// order. Three names add an unticked 200×40 toggle and put the third name in the lower editor.
TEST_F(RenameDialogTest, SingleDataHasOneEditorMultiDataThreeAndTheToggle) {
  auto single = dialog({"Brass"});
  EXPECT_EQ(single->getTextEditorContents(kMultiNameEditor), "Brass");
  EXPECT_EQ(single->getTextEditor(kUpperNameEditor), nullptr);
  EXPECT_EQ(single->namePartsToggle(), nullptr);
  EXPECT_EQ(single->getNumButtons(), 2);
  juce::StringArray buttons;
  for (auto* child : single->getChildren())
    if (auto* button = dynamic_cast<juce::TextButton*>(child)) buttons.add(button->getButtonText());
  EXPECT_EQ(buttons, (juce::StringArray{kRenameOk, kRenameCancel}));

  auto multi = dialog({"Stack", "Stack-U", "Stack-L"});
  ASSERT_NE(multi->namePartsToggle(), nullptr);
  EXPECT_FALSE(multi->namePartsToggle()->getToggleState());
  EXPECT_EQ(multi->namePartsToggle()->getWidth(), 200);
  EXPECT_EQ(multi->namePartsToggle()->getHeight(), 40);
  EXPECT_EQ(multi->getTextEditorContents(kLowerNameEditor), "Stack-L");
}

// The toggle is set without notification, so namePartsToggled is called directly. "Pad Strings
// Warm" (16 characters) is cut to 14 and given "-U" or "-L", which keeps each part at 16. The
// parts become read-only and keep their text when the multi name changes later.
TEST_F(RenameDialogTest, NamingPartsWithTheMultiNameDerivesThemOnce) {
  auto window = dialog({"Old", "Old-U", "Old-L"});
  auto* upper = window->getTextEditor(kUpperNameEditor);
  auto* lower = window->getTextEditor(kLowerNameEditor);
  window->getTextEditor(kMultiNameEditor)->setText("Pad Strings Warm");
  window->namePartsToggle()->setToggleState(true, juce::dontSendNotification);
  window->namePartsToggled();
  EXPECT_EQ(upper->getText(), "Pad Strings Wa-U");
  EXPECT_EQ(lower->getText(), "Pad Strings Wa-L");
  EXPECT_TRUE(upper->isReadOnly());
  EXPECT_TRUE(lower->isReadOnly());
  // Later edits of the multi name do not change them.
  window->getTextEditor(kMultiNameEditor)->setText("Bells-U");
  EXPECT_EQ(window->namesFor(1), (juce::StringArray{"Bells-U", "Pad Strings Wa-U", "Pad Strings Wa-L"}));

  // Calling again with the toggle still on derives the parts anew. "Bells-U" already ends in "-U",
  // so the upper part stays "Bells-U" and the lower becomes "Bells-U-L".
  window->namePartsToggled();
  EXPECT_EQ(upper->getText(), "Bells-U");
  EXPECT_EQ(lower->getText(), "Bells-U-L");
  window->namePartsToggle()->setToggleState(false, juce::dontSendNotification);
  // Untoggling makes the parts editable again but leaves their derived text.
  window->namePartsToggled();
  EXPECT_FALSE(upper->isReadOnly());
  EXPECT_EQ(upper->getText(), "Bells-U");
}

}  // namespace
}  // namespace corvantide
