// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/FindBox.h"

#include <utility>

#include "files/PathNames.h"

namespace corvantide {
namespace {

constexpr juce::uint32 kGround = 0xFF2B2D30;
constexpr juce::uint32 kText = 0xFFE6E6E6;
constexpr juce::uint32 kAccent = 0xFFB69234;
constexpr const char* kHint =
    "Find a patch by name (* and ? as wildcards, =same for copies of the selected slot)";

}  // namespace

// The field sends Down to downIntoList_ and the list draws through this box. The box itself takes
// no focus, so the keyboard stays in the field or the list.
FindBox::FindBox(Ask ask, Chosen chosen) : ask_(std::move(ask)), chosen_(std::move(chosen)) {
  field_.setTextToShowWhenEmpty(kHint, juce::Colour(kText).withAlpha(0.5f));
  field_.setColour(juce::TextEditor::backgroundColourId, juce::Colour(kGround));
  field_.setColour(juce::TextEditor::textColourId, juce::Colour(kText));
  field_.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(kAccent));
  field_.setFont(juce::Font(16.0f));
  field_.addListener(this);
  field_.addKeyListener(&downIntoList_);
  field_.setTitle("Find");
  addAndMakeVisible(field_);
  list_.setModel(this);
  list_.setRowHeight(kRowHeight);
  list_.setColour(juce::ListBox::backgroundColourId, juce::Colour(kGround));
  list_.setTitle("Slots found");
  addAndMakeVisible(list_);
  setWantsKeyboardFocus(false);
}

// The key listener and the model are removed first, so neither the field nor the list calls back
// into a FindBox that is being destroyed.
FindBox::~FindBox() {
  field_.removeKeyListener(&downIntoList_);
  list_.setModel(nullptr);
}

// Down moves from the field to the first result; with no results it stays with the field.
bool FindBox::DownIntoList::keyPressed(const juce::KeyPress& key, juce::Component*) {
  if (key != juce::KeyPress::downKey || box_.results_.empty()) return false;
  box_.list_.selectRow(0);
  box_.list_.grabKeyboardFocus();
  return true;
}

// The current text is searched again, then selected whole so that typing replaces it.
void FindBox::open() {
  setVisible(true);
  toFront(false);
  search();
  field_.grabKeyboardFocus();
  field_.selectAll();
}

// Clearing waitingFor_ and chooseOnAnswer_ makes showAnswer drop any late answer; the keyboard
// focus goes back to the parent.
void FindBox::close() {
  chooseOnAnswer_ = false;
  waitingFor_ = 0;
  setVisible(false);
  if (auto* parent = getParentComponent()) parent->grabKeyboardFocus();
}

// waitingFor_ holds the number ask_ returns for the question, and 0 stands for none. Empty text
// asks nothing and clears the list. Any new search cancels a choice still pending from Return.
void FindBox::search() {
  const auto text = field_.getText().toStdString();
  chooseOnAnswer_ = false;
  if (text.empty()) {
    waitingFor_ = 0;
    showResults({});
  } else {
    waitingFor_ = ask_(text);
    repaint();
  }
}

// Answers to older questions are dropped; e.g. with waitingFor_ at 7, an answer to 6 is ignored.
// If Return was pressed while waiting, the first result is chosen at once.
void FindBox::showAnswer(int question, std::vector<SlotRef> slots) {
  if (question != waitingFor_ || !isVisible()) return;
  waitingFor_ = 0;
  showResults(std::move(slots));
  if (std::exchange(chooseOnAnswer_, false)) choose(0);
}

// The selection is cleared and an empty list is hidden, so paint's searching row is not covered.
void FindBox::showResults(std::vector<SlotRef> slots) {
  results_ = std::move(slots);
  list_.updateContent();
  list_.deselectAllRows();
  list_.setVisible(!results_.empty());
  repaint();
}

// Slots are shown 1-based; e.g. slot 0 of "Lead" in a.corva reads "Lead  -  a.corva, slot 1". Rows
// out of range give empty text.
juce::String FindBox::rowText(int row) const {
  if (row < 0 || row >= static_cast<int>(results_.size())) return {};
  const auto& r = results_[static_cast<size_t>(row)];
  return juce::String(r.name) + "  -  " + juce::String(textOf(pathFromText(r.location).filename())) +
         ", slot " + juce::String(r.slot + 1);
}

// The searching row shows only while a question is open and no earlier results are listed; older
// results otherwise stay in view until the answer comes.
void FindBox::paint(juce::Graphics& g) {
  if (isWaiting() && results_.empty()) {
    // A first scan of many banks takes seconds: say that it runs.
    const juce::Rectangle<int> row(0, kFieldHeight, getWidth(), kRowHeight);
    g.setColour(juce::Colour(kGround));
    g.fillRect(row);
    g.setColour(juce::Colour(kText).withAlpha(0.7f));
    g.setFont(juce::Font(15.0f));
    g.drawText(kSearchingText, row.reduced(8, 0), juce::Justification::centredLeft, true);
  }
  g.setColour(juce::Colour(kAccent));
  g.drawRect(getLocalBounds(), 1);
}

void FindBox::resized() {
  field_.setBounds(0, 0, getWidth(), kFieldHeight);
  list_.setBounds(0, kFieldHeight, getWidth(), getHeight() - kFieldHeight);
}

// Escape closes the box; every other key is left for the parent.
bool FindBox::keyPressed(const juce::KeyPress& key) {
  if (key == juce::KeyPress::escapeKey) {
    close();
    return true;
  }
  return false;
}

void FindBox::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) {
  if (selected) g.fillAll(juce::Colour(kAccent).withAlpha(0.6f));
  g.setColour(juce::Colour(kText));
  g.setFont(juce::Font(15.0f));
  g.drawText(rowText(row), 8, 0, width - 16, height, juce::Justification::centredLeft, true);
}

// While waiting, Return only marks the answer to be chosen on arrival. Otherwise it picks the
// selected row, or the first, and does nothing when there are no results.
void FindBox::textEditorReturnKeyPressed(juce::TextEditor&) {
  if (isWaiting()) {
    chooseOnAnswer_ = true;
    return;
  }
  const int selected = list_.getSelectedRow();
  choose(selected >= 0 ? selected : 0);
}

// The result is copied before close, and chosen_ runs after close, when the box is hidden and the
// focus is back with the parent.
void FindBox::choose(int row) {
  if (row < 0 || row >= static_cast<int>(results_.size())) return;
  const auto chosen = results_[static_cast<size_t>(row)];
  close();
  if (chosen_) chosen_(chosen);
}

}  // namespace corvantide
